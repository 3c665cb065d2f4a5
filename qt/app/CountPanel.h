#pragma once

#include <QLabel>

class ApplianceTableProxy;

// The status bar's count of appliances: "N appliances", or "M of N shown" while a filter hides
// some. It follows the table's rows; a change of the filter text calls Update().
class CountPanel : public QLabel {
public:
    CountPanel(const ApplianceTableProxy& table, QWidget* parent);
    void Update();

private:
    const ApplianceTableProxy& table_;
};
