/*
 * Lays out and runs the appliance configuration dialog on fixed pixel coordinates. The constructor
 * builds the sunken bevels, then six label-and-edit pairs, then three buttons, and fixes the Tab
 * order; Fill loads one appliance's texts. Apply checks in order that every field is Latin-1, that
 * the trimmed port passes the port check and that the trimmed IP passes the IP check. It stops at
 * the first problem with a plain message, otherwise it sends through the client and accepts. The
 * client is held by reference, so it must outlive the dialog.
 */
#include "dialogs/frmConfigure.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/NumberText.h"
#include "core/ConfigureInput.h"
#include "core/frmUdpClient.h"
#include "dialogs/DialogLook.h"
#include "dialogs/ErrorGuard.h"
#include "dialogs/MessageBoxes.h"
#include "platform/Latin1.h"

namespace {

constexpr int kClientWidth = 294;
// Outer height 236 less a 19-pixel caption and two 3-pixel dialog frame edges.
constexpr int kClientHeight = 211;
constexpr int kLabelRight = 78;
constexpr int kEditLeft = 84;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
// The bottom buttons sit 6 pixels above the client bottom: 211 - 6 - 25 = 180.
constexpr int kBottomButtonTop = kClientHeight - 6 - kButtonHeight;

// Writes the text trimmed as the protocol trims back into the field and returns it as bytes.
// Latin-1 gives one byte per character, so the field keeps any character it cannot carry.
std::string TrimField(QLineEdit& edit) {
    const QString text = edit.text();
    const std::string bytes = platform::ToBytes(text);
    const std::string_view trimmed = base::Trim(bytes);
    edit.setText(text.mid(static_cast<qsizetype>(trimmed.data() - bytes.data()),
                          static_cast<qsizetype>(trimmed.size())));
    // Copied out because the view points into bytes, which dies on return.
    return std::string(trimmed);
}

}  // namespace

TConfigureForm::TConfigureForm(TdmUDPClient& client, QWidget* parent)
    : dialogs::FixedDialog({kClientWidth, kClientHeight}, parent), client_(client) {
    setObjectName("ConfigureForm");
    dialogs::SetCaption(*this, "Configure Tolvarin QBX");

    // Frames first, so that they lie beneath the fields they group.
    AddBevel("Bevel1", 32, 77);
    AddBevel("Bevel2", 112, 29);
    AddBevel("Bevel3", 144, 29);

    // The tops lie inside the bevels: 36, 60 and 84 in Bevel1 (32 to 109), 116 in Bevel2 (112 to
    // 141) and 148 in Bevel3 (144 to 173). The MAC field at 8 stays above them all.
    EditMac = AddField("LabelMacAddress", "Mac Address:", "EditMac", 8);
    EditIP = AddField("LabelIPAddress", "IP Address:", "EditIP", 36);
    EditMask = AddField("Label1", "Network Mask:", "EditMask", 60);
    EditConfigPort = AddField("LabelConfigPort", "Config Port:", "EditConfigPort", 84);
    EditGateway = AddField("Label2", "Gateway:", "EditGateway", 116);
    EditServerRef = AddField("LabelServerRef", "Server Ref:", "EditServerRef", 148);

    EditMac->setReadOnly(true);
    QPalette macPalette = EditMac->palette();
    // The read-only MAC field takes a menu's background as its base, so it looks unlike the
    // editable fields.
    macPalette.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
    EditMac->setPalette(macPalette);

    ConfigureDefault = AddButton("ConfigureDefault", "&Default Port", 211, 80);
    // Click focus only keeps Default Port out of the Tab chain, and the order below leaves it out
    // too.
    ConfigureDefault->setFocusPolicy(Qt::ClickFocus);
    ConfigureApply = AddButton("ConfigureApply", "&Apply", 133, kBottomButtonTop);
    // Apply answers Enter.
    ConfigureApply->setDefault(true);
    ConfigureCancel = AddButton("ConfigureCancel", "&Cancel", 211, kBottomButtonTop);

    QWidget* order[] = {EditMac,     EditIP,        EditMask,       EditConfigPort,
                        EditGateway, EditServerRef, ConfigureApply, ConfigureCancel};
    // Each step links one widget to the next, so the eight widgets give seven links.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    connect(ConfigureDefault, &QPushButton::clicked, this, [this] { ConfigureDefaultClick(); });
    connect(ConfigureApply, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { ConfigureApplyClick(); }); });
    connect(ConfigureCancel, &QPushButton::clicked, this, [this] { ConfigureCancelClick(); });
}

void TConfigureForm::Fill(const QString& caption, const Appliance& appliance) {
    dialogs::SetCaption(*this, caption);
    EditMac->setText(appliance.mac);
    EditIP->setText(appliance.ip);
    EditMask->setText(appliance.mask);
    EditConfigPort->setText(appliance.configPort);
    EditGateway->setText(appliance.gateway);
    EditServerRef->setText(appliance.serverRef);
}

QLineEdit* TConfigureForm::AddField(const char* labelName, const QString& caption,
                                    const char* editName, int top) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(editName);
    edit->setGeometry(kEditLeft, top, 121, 21);

    auto* label = new QLabel(caption, this);
    label->setObjectName(labelName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The buddy link is how FieldName finds a field's caption.
    label->setBuddy(edit);
    // From just inside the frames' left edge to x 78.
    label->setGeometry(5, top + 4, kLabelRight - 5, label->sizeHint().height());
    return edit;
}

QFrame* TConfigureForm::AddBevel(const char* name, int top, int height) {
    auto* bevel = new QFrame(this);
    bevel->setObjectName(name);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setGeometry(4, top, 285, height);
    return bevel;
}

QPushButton* TConfigureForm::AddButton(const char* name, const QString& caption, int left,
                                       int top) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(left, top, kButtonWidth, kButtonHeight);
    return button;
}

void TConfigureForm::changeEvent(QEvent* event) {
    dialogs::FixedDialog::changeEvent(event);
    // Each reactivation, such as returning from one of its message boxes, puts the focus back on
    // the IP field.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
}

void TConfigureForm::showEvent(QShowEvent* event) {
    dialogs::FixedDialog::showEvent(event);
    // Setting it here too gives the IP field the focus from the first showing.
    FormActivate();
}

void TConfigureForm::FormActivate() {
    EditIP->setFocus(Qt::ActiveWindowFocusReason);
}

void TConfigureForm::ConfigureApplyClick() {
    // The Latin-1 check runs before TrimField writes anything back, so a refused Apply leaves
    // every field as typed.
    if (const QLineEdit* unsendable = FirstUnsendableField()) {
        dialogs::msgbox::ShowPlain(this, platform::FromBytes(core::configure_input::UnsendableField(
                                             platform::ToBytes(FieldName(*unsendable)))));
        return;
    }
    // The port is checked before the IP: a port problem is reported even when the IP is wrong too,
    // and the port field is already trimmed when the IP check fails.
    const std::string port = TrimField(*EditConfigPort);
    if (const std::optional<std::string> problem = core::configure_input::PortProblem(port)) {
        dialogs::msgbox::ShowPlain(this, platform::FromBytes(*problem));
        return;
    }
    const std::string ip = TrimField(*EditIP);
    if (const std::optional<std::string> problem = core::configure_input::IpProblem(ip)) {
        dialogs::msgbox::ShowPlain(this, platform::FromBytes(*problem));
        return;
    }
    // MAC, server ref, mask and gateway go as typed; only the port and IP were trimmed and
    // checked.
    client_.SendConfigure(
        platform::ToBytes(EditMac->text()), ip, platform::ToBytes(EditServerRef->text()), port,
        platform::ToBytes(EditMask->text()), platform::ToBytes(EditGateway->text()));
    accept();
}

// The protocol carries one byte per character: any other character would go out as "?".
const QLineEdit* TConfigureForm::FirstUnsendableField() const {
    // The fields are checked in form order, so the topmost offending one is named.
    for (const QLineEdit* edit :
         {EditMac, EditIP, EditMask, EditConfigPort, EditGateway, EditServerRef}) {
        if (!platform::IsLatin1(edit->text())) {
            return edit;
        }
    }
    return nullptr;
}

// The caption of the field's label, without its colon.
QString TConfigureForm::FieldName(const QLineEdit& edit) const {
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() == &edit) {
            QString name = label->text();
            // chop(0) leaves a caption without a colon unchanged: "Gateway:" becomes "Gateway".
            name.chop(name.endsWith(QLatin1Char(':')) ? 1 : 0);
            return name;
        }
    }
    // Reached only for an edit with no buddy label; each edit made by AddField has one.
    return edit.objectName();
}

void TConfigureForm::ConfigureCancelClick() {
    reject();
}

void TConfigureForm::ConfigureDefaultClick() {
    // This only fills the field; Apply checks the value like a typed one.
    EditConfigPort->setText("27374");
}
