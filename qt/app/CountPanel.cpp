/*
 * Shows the count text whenever the table's rows change, and announces it to assistive technology
 * once the 300 ms single-shot timer runs out without a further change, since each Update restarts
 * it. A model reset announces at once. Announce sets the names only when the text differs from the
 * last announced one, so an unchanged count is not read out again.
 */
#include "app/CountPanel.h"

#include <QTimer>

#include "app/ApplianceModel.h"
#include "app/ApplianceTableProxy.h"
#include "core/StatusTexts.h"
#include "platform/Latin1.h"

namespace {

constexpr int kSettleMs = 300;

}  // namespace

CountPanel::CountPanel(const ApplianceTableProxy& table, QWidget& view, QWidget* parent)
    : QLabel(parent), table_(table), view_(view), settle_(new QTimer(this)) {
    setObjectName(QStringLiteral("CountPanel"));
    setTextFormat(Qt::PlainText);
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, &CountPanel::Announce);
    const auto update = [this] { Update(); };
    connect(&table, &QAbstractItemModel::rowsInserted, this, update);
    connect(&table, &QAbstractItemModel::rowsRemoved, this, update);
    connect(&table, &QAbstractItemModel::layoutChanged, this, update);
    connect(&table, &QAbstractItemModel::modelReset, this, [this] {
        Update();
        Announce();
    });
    Update();
    Announce();
}

void CountPanel::Update() {
    setText(platform::FromBytes(core::status_texts::CountText(
        table_.rowCount(), table_.Appliances().rowCount(), table_.IsFiltering())));
    settle_->start();
}

void CountPanel::Announce() {
    // Stopping the timer lets a direct call take the place of a pending timed one.
    settle_->stop();
    if (accessibleName() != text()) {
        setAccessibleName(text());
        view_.setAccessibleDescription(text());
    }
}
