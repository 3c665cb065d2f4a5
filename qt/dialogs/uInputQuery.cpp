#include "dialogs/uInputQuery.h"

#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "base/SecretText.h"
#include "dialogs/DialogLook.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/PasswordEventMask.h"
#include "platform/Latin1.h"

namespace {

constexpr int kBorder = 10;  // border width of Panel1 and Panel5
constexpr int kPanel3Height = 20;
constexpr int kPanel2Height = 30;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonPanelExtra = 16;
constexpr std::chrono::milliseconds kDefaultIdleTimeout{30000};

// Masked text shows "*" for every character, not the style's bullet.
class AsteriskPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) {
            return '*';
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A CR LF (or a lone CR) in a prompt starts a new label line.
QString PromptText(const std::string& prompt) {
    QString text = platform::FromBytes(prompt);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The height the prompt needs at the label's width; an empty prompt still takes one line.
int PromptHeight(const QLabel& label) {
    if (label.text().isEmpty()) {
        return label.fontMetrics().height();
    }
    return label.heightForWidth(label.width());
}

// Zeroes the whole allocation of a Qt text that nothing else holds, the stale characters around
// its content included, then empties it.
template <class Text>
void WipeUnshared(Text& text) {
    auto& data = text.data_ptr();
    if (!data.isShared()) {
        volatile auto* begin = data.data() - data.freeSpaceAtBegin();
        for (qsizetype i = 0; i < data.constAllocatedCapacity(); ++i) {
            begin[i] = 0;
        }
    }
    text.clear();
}

// Holds every buffer that an edit's text passes through while it exists, and zeroes them all
// when it goes. The edit releases buffers unwiped, some in the middle of an edit (deleting a
// selection hands the old text to an accessibility event that frees it), so a password typed
// or shown there would otherwise stay behind in freed memory. Held, a buffer is shared, and the
// edit copies rather than changes it. Destroy this only after the edit has been emptied.
class AnswerBuffers {
public:
    explicit AnswerBuffers(QLineEdit& edit)
        : connection_(QObject::connect(&edit, &QLineEdit::textChanged,
                                       [this](const QString& text) { Keep(text); })) {}
    ~AnswerBuffers() {
        QObject::disconnect(connection_);
        for (QString& buffer : buffers_) {
            WipeUnshared(buffer);
        }
    }
    AnswerBuffers(const AnswerBuffers&) = delete;
    AnswerBuffers& operator=(const AnswerBuffers&) = delete;

private:
    void Keep(const QString& text) {
        if (buffers_.empty() || !buffers_.back().data_ptr().isSharedWith(text.data_ptr())) {
            buffers_.push_back(text);
        }
    }

    std::vector<QString> buffers_;
    QMetaObject::Connection connection_;
};

QWidget* AddPanel(QWidget* parent, const char* name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

}  // namespace

TQueryBox::TQueryBox(QWidget* parent) : QDialog(parent) {
    setObjectName("QueryBox");
    dialogs::SetCaption(*this, "Input");
    dialogs::InstallPasswordEventMask();
    dialogs::ApplyDialogFont(*this);

    Panel1 = AddPanel(this, "Panel1");
    Panel5 = AddPanel(Panel1, "Panel5");
    Label1 = new QLabel(Panel5);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Panel3 = AddPanel(Panel5, "Panel3");
    Panel2 = AddPanel(Panel5, "Panel2");
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName("Edit1");
    // Created after Edit1 so that it outlives the edit that uses it.
    auto* style = new AsteriskPasswordStyle;
    style->setParent(this);
    Edit1->setStyle(style);
    Panel4 = AddPanel(Panel1, "Panel4");
    Button1 = new QPushButton("&OK", Panel4);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton("&Cancel", Panel4);
    Button2->setObjectName("Button2");
    for (QPushButton* button : {Button1, Button2}) {
        button->resize(kButtonWidth, kButtonHeight);
    }
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(kDefaultIdleTimeout);
    // A coarse timer may end a 30-second count over a second early.
    Timer1->setTimerType(Qt::PreciseTimer);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // Outer 286 x 223 with a 19-pixel caption and 4-pixel sizeable frame edges.
    resize(278, 196);
    move(575, 374);
    LayoutPanels();
    FitPromptPanel();
    LayoutPanels();
}

void TQueryBox::setIdleTimeout(std::chrono::milliseconds timeout) {
    Timer1->setInterval(timeout);
}

bool TQueryBox::QueryValue(const std::string& caption, const std::string& prompt, bool masked,
                           std::string& value) {
    dialogs::SetCaption(*this, platform::FromBytes(caption));
    Label1->setText(PromptText(prompt));
    Edit1->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // The label is not the field's buddy (they sit in different panels), and a listener tabbing
    // back to the field must still hear which appliance asks, and that the prompt gives up.
    Edit1->setAccessibleName(Label1->text().simplified());
    Edit1->setAccessibleDescription(
        QStringLiteral("Closes as Cancel after %1 seconds without typing")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(Timer1->intervalAsDuration())
                     .count()));
    FitPromptPanel();
    resize(width(), 2 * kBorder + Panel5->height() + Button1->height() + kButtonPanelExtra);
    LayoutPanels();
    // The answer is usually a password: it must not linger in the hidden dialog, nor in memory
    // that the dialog or a conversion releases.
    const AnswerBuffers buffers(*Edit1);
    Edit1->setText(platform::FromBytes(value));
    Edit1->setFocus();

    const bool ok = exec() == QDialog::Accepted;
    if (ok) {
        QByteArray latin1 = Edit1->text().toLatin1();
        base::Wipe(value);
        value.assign(latin1.constData(), static_cast<std::size_t>(latin1.size()));
        WipeUnshared(latin1);
    }
    Edit1->setText(QString());
    return ok;
}

void TQueryBox::done(int result) {
    // However the dialog closes, the idle count runs only while it is shown.
    Timer1->stop();
    QDialog::done(result);
}

void TQueryBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    dialogs::ShowFocusFrames(*this);
    FormShow();
}

void TQueryBox::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutPanels();
}

void TQueryBox::FormShow() {
    Timer1->start();
}

void TQueryBox::Edit1Change() {
    if (isVisible()) {
        Timer1->start();
    }
}

void TQueryBox::Button1Click() {
    Timer1->stop();
    // The protocol carries one byte per character: any other character would go out as "?".
    if (!platform::IsLatin1(Edit1->text())) {
        dialogs::msgbox::ShowPlain(
            this,
            QStringLiteral("%1 holds characters outside Latin-1, which cannot "
                           "be sent")
                .arg(Edit1->echoMode() == QLineEdit::Normal ? QStringLiteral("The answer")
                                                            : QStringLiteral("The password")));
        Timer1->start();
        return;
    }
    accept();
}

void TQueryBox::Button2Click() {
    Timer1->stop();
    reject();
}

void TQueryBox::Timer1Timer() {
    Button2->click();
}

void TQueryBox::Panel2Resize() {
    Edit1->setGeometry(0, 0, Panel2->width(), Panel2->height());
}

// The label takes the height of its wrapped text at its current width, and Panel5 wraps it.
void TQueryBox::FitPromptPanel() {
    Label1->resize(Label1->width(), PromptHeight(*Label1));
    Panel5->resize(Panel5->width(),
                   2 * kBorder + Label1->height() + Panel2->height() + Panel3->height());
}

// The panels keep their heights; widths follow the window, and Panel4 takes the rest below Panel5.
void TQueryBox::LayoutPanels() {
    const int innerWidth = std::max(0, width() - 2 * kBorder);
    const int labelWidth = std::max(0, innerWidth - 2 * kBorder);
    Panel1->setGeometry(rect());
    Panel5->setGeometry(kBorder, kBorder, innerWidth, Panel5->height());
    Label1->setGeometry(kBorder, kBorder, labelWidth, Label1->height());
    Panel3->setGeometry(kBorder, Label1->geometry().bottom() + 1, labelWidth, kPanel3Height);
    Panel2->setGeometry(kBorder, Panel3->geometry().bottom() + 1, labelWidth, kPanel2Height);
    Panel2Resize();
    const int panel4Top = kBorder + Panel5->height();
    Panel4->setGeometry(kBorder, panel4Top, innerWidth,
                        std::max(0, height() - kBorder - panel4Top));
    const int buttonTop = Panel4->height() - 4 - kButtonHeight;
    Button2->move(Panel4->width() - 3 - kButtonWidth, buttonTop);
    Button1->move(Button2->x() - 2 - kButtonWidth, buttonTop);
}
