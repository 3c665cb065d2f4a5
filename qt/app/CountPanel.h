#pragma once

#include <QLabel>

class ApplianceTableProxy;
class QTimer;

// The status bar's count of appliances: "N appliances", or "M of N shown" while a filter hides
// some. It follows the table's rows; a change of the filter text calls Update().
//
// Assistive technology hears the count through names and descriptions, which Qt announces when
// they change: the panel's name is its text and the view's description carries it. Both follow
// once the rows settle, so a burst of replies is not read out row by row; emptying the list
// (Rescan) is told at once.
class CountPanel : public QLabel {
public:
    CountPanel(const ApplianceTableProxy& table, QWidget& view, QWidget* parent);
    void Update();

private:
    void Announce();

    const ApplianceTableProxy& table_;
    QWidget& view_;
    QTimer* settle_;
};
