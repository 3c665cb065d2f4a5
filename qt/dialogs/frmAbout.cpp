#include "dialogs/frmAbout.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>

#include "core/ApplicationTitle.h"
#include "dialogs/AboutPicture.h"
#include "dialogs/DialogLook.h"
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

TAboutForm::TAboutForm(std::optional<core::VersionInfo> info, QWidget* parent)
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

    Picture_ = new QLabel(this);
    Picture_->setObjectName("Image1");
    Picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture_->setGeometry(0, 0, 486, 145);

    AddText(this, "StaticText1", QString::fromLatin1(core::kApplicationTitle), {180, 16, 236, 17});
    Version = AddText(this, "Version", "Version", {180, 40, 0, 0});
    Version->adjustSize();
    Copyright = AddText(this, "Copyright", CopyrightLine(info), {180, 64, 273, 17});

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

void TAboutForm::showEvent(QShowEvent* event) {
    // Drawn at the first showing: most runs never open the box.
    if (Picture_->pixmap().isNull()) {
        Picture_->setPixmap(QPixmap::fromImage(dialogs::MakeAboutPicture()));
    }
    QWidget::showEvent(event);
}

QString TAboutForm::CopyrightText() const {
    return Copyright->text();
}

QString TAboutForm::CopyrightLine(const std::optional<core::VersionInfo>& info) {
    return info && info->legalCopyright ? platform::FromBytes(*info->legalCopyright)
                                        : QStringLiteral("Copyright (C) Quorradine");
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

void TAboutForm::FormCreate(const std::optional<core::VersionInfo>& info) {
    if (!info) {
        return;
    }
    Version->setText(QString::fromStdString(core::AboutVersionLine(*info)));
    Version->adjustSize();
}

void TAboutForm::Button1Click() {
    hide();
}
