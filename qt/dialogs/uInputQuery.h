#pragma once

#include <QDialog>
#include <chrono>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The one-line prompt used for appliance passwords. It fits its height to the prompt and gives up
// by itself, as Cancel, when the text has not changed for the idle time-out. OK refuses, with a
// message, an answer holding characters that have no Latin-1 byte.
class TQueryBox : public QDialog {
    Q_OBJECT

public:
    explicit TQueryBox(QWidget* parent = nullptr);

    // Shows the prompt modally. True on OK, with `value` set to the edit's text as typed; on any
    // other way out false, with `value` unchanged.
    bool QueryValue(const std::string& caption, const std::string& prompt, bool masked,
                    std::string& value);

    // 30000 ms unless changed; takes effect at the next showing.
    void setIdleTimeout(std::chrono::milliseconds timeout);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormShow();
    void Edit1Change();
    void Button1Click();
    void Button2Click();
    void Timer1Timer();
    void Panel2Resize();
    void FitPromptPanel();
    void LayoutPanels();

    QWidget* Panel1;
    QWidget* Panel2;
    QWidget* Panel3;
    QWidget* Panel4;
    QWidget* Panel5;
    QTimer* Timer1;
};
