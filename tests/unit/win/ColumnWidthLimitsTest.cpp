/*
 * Checks that the appliance table holds the MAC and secure-config columns of a report ListView to
 * width limits and leaves the other columns alone. TableWindow builds a top-level window and an
 * owner-data ListView with one 80-pixel column for each of core::kColumnCount columns, then builds
 * an ApplianceTable over the list. The window procedure hands WM_NOTIFY to the table's Notify,
 * which is where the width notices reach the table. Widths are compared after scaling to the
 * list's DPI, so the 96-dpi figures hold on any display.
 */
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

#include "core/ApplianceList.h"
#include "core/ColumnWidths.h"
#include "core/WindowsCollator.h"
#include "win/ApplianceTable.h"
#include "win/Win32Timers.h"

namespace {

// A report ListView with the table's columns in a window that hands its notices to the table, as
// the main window does.
class TableWindow {
public:
    TableWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Forward;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ColumnWidthLimitsTest";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 800,
                                  400, nullptr, nullptr, windowClass.hInstance, nullptr);
        list_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                                WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 0, 0, 780, 380,
                                window_, nullptr, windowClass.hInstance, nullptr);
        for (int column = 0; column < core::kColumnCount; ++column) {
            LVCOLUMNW heading{};
            heading.mask = LVCF_WIDTH | LVCF_SUBITEM;
            heading.cx = 80;
            heading.iSubItem = column;
            ListView_InsertColumn(list_, column, &heading);
        }
        // The order matters: the timers need the window, the appliance list needs the timers and
        // collator, and the table needs the list. The members are declared in this order, so they
        // are destroyed in reverse.
        timers_ = std::make_unique<win::WindowTimers>(window_);
        appliances_ = std::make_unique<core::ApplianceList>(*timers_, collator_);
        table_ = std::make_unique<win::ApplianceTable>(list_, windowClass.hInstance, *appliances_,
                                                       collator_, [] {});
        // The table pointer is stored only once the table exists. Until then Forward reads null
        // and passes every message to DefWindowProcW.
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(table_.get()));
    }
    ~TableWindow() {
        // Clears the pointer before the table is freed, so messages sent during DestroyWindow find
        // null instead of a destroyed table.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        table_.reset();
        DestroyWindow(window_);
    }

    // The width the column has after it was asked to take `width`.
    int WidthAfterAsking(int column, int width) {
        ListView_SetColumnWidth(list_, column, width);
        return ListView_GetColumnWidth(list_, column);
    }
    int Scaled(int pixels) const {
        // Scales pixels given at 96 dpi to the list's DPI. At 144 dpi, for example, MulDiv(100,
        // 144, 96) gives 150.
        return MulDiv(pixels, static_cast<int>(GetDpiForWindow(list_)), USER_DEFAULT_SCREEN_DPI);
    }

private:
    static LRESULT CALLBACK Forward(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* table =
            reinterpret_cast<win::ApplianceTable*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        LRESULT result = 0;
        // Only notices that Notify reports as handled return the table's result; all other
        // messages go to the default procedure.
        if (message == WM_NOTIFY && table != nullptr &&
            table->Notify(*reinterpret_cast<NMHDR*>(lParam), result)) {
            return result;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    HWND list_ = nullptr;
    core::WindowsCollator collator_;
    std::unique_ptr<win::WindowTimers> timers_;
    std::unique_ptr<core::ApplianceList> appliances_;
    std::unique_ptr<win::ApplianceTable> table_;
};

TEST(ColumnWidthLimitsTest, TheMacAndSecureConfigColumnsKeepToTheirLimitsAndOthersDoNot) {
    TableWindow table;
    struct Case {
        int column;
        int asked;
        int kept;  // at 96 dpi
    };
    // A MAC width is clamped to between 100 and 150, so 400 becomes 150, 40 becomes 100 and 120
    // stays. A secure-config width of 60 becomes 1 and 0 stays 0, while the config-port column
    // takes 300 unchanged.
    for (const Case& c : {Case{core::Mac, 400, 150}, Case{core::Mac, 40, 100},
                          Case{core::Mac, 120, 120}, Case{core::SecureConfig, 60, 1},
                          Case{core::SecureConfig, 0, 0}, Case{core::ConfigPort, 300, 300}}) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " asked " << c.asked);
        EXPECT_EQ(table.WidthAfterAsking(c.column, table.Scaled(c.asked)), table.Scaled(c.kept));
    }
}

}  // namespace
