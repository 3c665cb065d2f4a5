#include "dialogs/frmAbout.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>

#include "dialogs/AboutPicture.h"
#include "dialogs/DialogLook.h"
#include "platform/ApplicationTitle.h"
#include "platform/Latin1.h"

namespace {

QLabel* AddText(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    label->setGeometry(place);
    return label;
}

}  // namespace

QString AboutVersionLine(const platform::VersionInfo& info) {
    return QStringLiteral("Version:%1.%2.%3 (build %4)")
        .arg(info.major)
        .arg(info.minor)
        .arg(info.release)
        .arg(info.build);
}

TAboutForm::TAboutForm(std::optional<platform::VersionInfo> info, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName("AboutForm");
    setWindowTitle("About");
    // The main window alone decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    dialogs::ApplyDialogFont(*this);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, dialogs::kAboutBackground);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    // Outer 494 x 173 with a 19-pixel caption and 4-pixel sizeable frame edges.
    resize(486, 146);

    auto* picture = new QLabel(this);
    picture->setObjectName("Image1");
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(QPixmap::fromImage(dialogs::MakeAboutPicture()));
    picture->setGeometry(0, 0, 486, 145);

    AddText(this, "StaticText1", QString::fromLatin1(kApplicationTitle), {180, 16, 236, 17});
    Version = AddText(this, "Version", "Version", {180, 40, 0, 0});
    Version->adjustSize();
    Copyright = AddText(this, "Copyright", "Copyright (C) Quorradine", {180, 64, 273, 17});

    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(204, 96, 75, 25);
    Button1->setFocus();
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Not a dialog, so no button answers Enter or Esc by itself: both press OK.
    for (const QKeySequence keys : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, Button1, &QPushButton::click);
    }

    FormCreate(info);
}

QString TAboutForm::CopyrightText() const {
    return Copyright->text();
}

void TAboutForm::ShowAbout() {
    // Centred at the first showing only; later the window stays where the user left it.
    if (windowHandle() == nullptr) {
        dialogs::CenterOnScreen(*this);
    }
    show();
    dialogs::ShowFocusFrames(*this);
    raise();
    activateWindow();
}

void TAboutForm::FormCreate(const std::optional<platform::VersionInfo>& info) {
    if (!info) {
        return;
    }
    Version->setText(AboutVersionLine(*info));
    Version->adjustSize();
    if (info->legalCopyright) {
        Copyright->setText(platform::FromBytes(*info->legalCopyright));
    }
}

void TAboutForm::Button1Click() {
    hide();
}
