#include "app/CountPanel.h"

#include "app/ApplianceModel.h"
#include "app/ApplianceTableProxy.h"

CountPanel::CountPanel(const ApplianceTableProxy& table, QWidget* parent)
    : QLabel(parent), table_(table) {
    setObjectName(QStringLiteral("CountPanel"));
    setTextFormat(Qt::PlainText);
    setAccessibleName(QStringLiteral("Appliance count"));
    const auto update = [this] { Update(); };
    connect(&table, &QAbstractItemModel::rowsInserted, this, update);
    connect(&table, &QAbstractItemModel::rowsRemoved, this, update);
    connect(&table, &QAbstractItemModel::modelReset, this, update);
    connect(&table, &QAbstractItemModel::layoutChanged, this, update);
    Update();
}

void CountPanel::Update() {
    const int total = table_.Appliances().rowCount();
    setText(table_.IsFiltering()
                ? QStringLiteral("%1 of %2 shown").arg(table_.rowCount()).arg(total)
            : total == 1 ? QStringLiteral("1 appliance")
                         : QStringLiteral("%1 appliances").arg(total));
}
