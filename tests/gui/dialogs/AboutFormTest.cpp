#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "dialogs/AboutPicture.h"
#include "dialogs/frmAbout.h"
#include "tests/support/QtPrinters.h"

namespace {

const QString kDesignedCopyright = "Copyright (C) Quorradine";

TEST(AboutForm, ShowsTheVersionAndCopyrightReadAtCreation) {
    using core::VersionInfo;
    const struct {
        const char* name;
        std::optional<VersionInfo> info;
        QString version, copyright;
    } cases[] = {
        {"ordinary", VersionInfo{1, 2, 3, 4, "Copyright (C) 2026 Quorradine"},
         "Version:1.2.3 (build 4)", "Copyright (C) 2026 Quorradine"},
        {"largest build", VersionInfo{10, 0, 0, 65535, "(c) Q"}, "Version:10.0.0 (build 65535)",
         "(c) Q"},
        {"all maximal", VersionInfo{65535, 65535, 65535, 65535, "x"},
         "Version:65535.65535.65535 (build 65535)", "x"},
        {"no copyright entry", VersionInfo{2, 0, 1, 7, std::nullopt}, "Version:2.0.1 (build 7)",
         kDesignedCopyright},
        {"no version information", std::nullopt, "Version", kDesignedCopyright},
        {"markup and Latin-1 bytes", VersionInfo{1, 0, 0, 1, "<b>\xA9 Caf\xE9</b>"},
         "Version:1.0.0 (build 1)", QString::fromLatin1("<b>\xA9 Caf\xE9</b>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without version information the label reads just "Version". Latin-1 bytes are expected
        // decoded as Latin-1, and the markup is kept as literal characters.
        TAboutForm about(c.info);
        EXPECT_EQ(about.Version->text(), c.version);
        EXPECT_EQ(about.Copyright->text(), c.copyright);
        EXPECT_EQ(about.CopyrightText(), c.copyright);
        EXPECT_EQ(about.Copyright->textFormat(), Qt::PlainText);
        // The label must be at least as wide as its text needs, even with 65535 in all four
        // fields.
        EXPECT_GE(about.Version->width(), about.Version->sizeHint().width());
    }
}

TEST(AboutForm, UsesTheBuildsOwnVersionInformationByDefault) {
    TAboutForm about;
    EXPECT_TRUE(about.Version->text().startsWith("Version:"));
    EXPECT_EQ(about.CopyrightText().toStdString(), *core::OwnVersionInfo()->legalCopyright);
}

TEST(AboutForm, HasTheDesignedWindowAndControls) {
    TAboutForm about(std::nullopt);
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(about.isWindow());
    EXPECT_EQ(about.objectName(), "AboutForm");
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.size(), QSize(486, 146));
    EXPECT_EQ(about.palette().color(QPalette::Window), QColor(0x4D, 0x7D, 0xAD));
    const auto* title = about.findChild<QLabel*>("StaticText1");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Tolvarin Vantriel Discovery");
    EXPECT_EQ(title->geometry(), QRect(180, 16, 236, 17));
    EXPECT_EQ(about.Version->pos(), QPoint(180, 40));
    EXPECT_EQ(about.Copyright->geometry(), QRect(180, 64, 273, 17));
    EXPECT_EQ(about.Button1->geometry(), QRect(204, 96, 75, 25));
    EXPECT_EQ(about.Button1->text(), "OK");
    for (const QLabel* label : {title, static_cast<const QLabel*>(about.Version),
                                static_cast<const QLabel*>(about.Copyright)}) {
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    }

    const auto* image = about.findChild<QLabel*>("Image1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), QRect(0, 0, 486, 145));
    // The picture is drawn when the box is first shown.
    EXPECT_TRUE(image->pixmap().isNull());
    about.show();
    // Drawn only on first show, at 500 by 200. Scaling is off, so the picture is not fitted to the
    // 486 by 145 label.
    EXPECT_EQ(image->pixmap().size(), QSize(500, 200));
    EXPECT_FALSE(image->hasScaledContents());
}

TEST(AboutPicture, IsA256ColourPaletteBitmapOf500By200) {
    const QImage picture = dialogs::MakeAboutPicture();
    EXPECT_EQ(picture.size(), QSize(500, 200));
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
    EXPECT_EQ(picture.colorCount(), 256);
    // The right side, where the texts lie, fades into the window colour.
    EXPECT_EQ(picture.pixelColor(480, 100), dialogs::kAboutBackground);
}

TEST(AboutForm, OkAndTheCloseBoxOnlyHideItAndAboutShowsTheSameWindowAgain) {
    TAboutForm about(core::VersionInfo{1, 2, 3, 4, "C"});
    const struct {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"OK", [&about] { QTest::mouseClick(about.Button1, Qt::LeftButton); }},
        {"close box", [&about] { about.close(); }},
        {"Esc", [&about] { QTest::keyClick(&about, Qt::Key_Escape); }},
        {"Enter", [&about] { QTest::keyClick(&about, Qt::Key_Return); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        about.ShowAbout();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
        // Not modal, so the rest of the application stays usable while it is open.
        EXPECT_FALSE(about.isModal());
        way.leave();
        EXPECT_FALSE(about.isVisible());
    }
    about.ShowAbout();
    EXPECT_TRUE(about.isVisible());
    // The version text survives repeated hiding and showing, so the same form is reused instead of
    // being rebuilt.
    EXPECT_EQ(about.Version->text(), "Version:1.2.3 (build 4)");
    about.ShowAbout();  // already shown: brought to the front, still one window
    EXPECT_TRUE(about.isVisible());
}

}  // namespace
