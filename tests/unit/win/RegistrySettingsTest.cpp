#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/RegistrySettings.h"

namespace {

constexpr char kOrganization[] = "QuorradineTest";

DWORD StoredType(const wchar_t* subkey, const wchar_t* value) {
    DWORD type = REG_NONE;
    if (RegGetValueW(HKEY_CURRENT_USER, subkey, value, RRF_RT_ANY, &type, nullptr, nullptr) !=
        ERROR_SUCCESS) {
        return REG_NONE;
    }
    return type;
}

// Each test has a key of its own, named after it: the tests run in parallel processes.
class RegistrySettingsTest : public testing::Test {
protected:
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); }

    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::wstring key = L"Software\\QuorradineTest\\" + std::wstring(name.begin(), name.end());
    win::RegistrySettings settings{kOrganization, name};
};

// A key's group is a subkey, as the Linux program's settings nest them; texts are UTF-8.
TEST_F(RegistrySettingsTest, TextsAndListsComeBackExactlyFromTheValuesTheirKeysName) {
    const std::string folder = "C:\\Users\\Ren\xc3\xa9\\Exports \xe2\x82\xac";
    settings.SetText("Export/Folder", folder);
    const std::vector<std::string> cards = {"lab-b", "Ethernet 2", "WLAN \xc3\xa9t\xc3\xa9"};
    settings.SetTextList("ExcludedInterfaces", cards);

    EXPECT_EQ(settings.Text("Export/Folder"), folder);
    EXPECT_EQ(settings.TextList("ExcludedInterfaces"), cards);
    EXPECT_EQ(StoredType((key + L"\\Export").c_str(), L"Folder"), static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(StoredType(key.c_str(), L"ExcludedInterfaces"), static_cast<DWORD>(REG_MULTI_SZ));
    // Every call reads afresh: a second instance sees what the first wrote.
    EXPECT_EQ(win::RegistrySettings(kOrganization, name).TextList("ExcludedInterfaces"), cards);
}

TEST_F(RegistrySettingsTest, MissingRemovedAndMistypedValuesReadAsEmpty) {
    EXPECT_EQ(settings.Text("Export/Folder"), "");
    EXPECT_TRUE(settings.TextList("ExcludedInterfaces").empty());

    settings.SetTextList("ExcludedInterfaces", {"lab-b"});
    settings.Remove("ExcludedInterfaces");
    EXPECT_TRUE(settings.TextList("ExcludedInterfaces").empty());
    EXPECT_EQ(StoredType(key.c_str(), L"ExcludedInterfaces"), static_cast<DWORD>(REG_NONE));

    // A list where a text is kept, and the other way round, is not taken for the other.
    settings.SetText("ExcludedInterfaces", "lab-b");
    EXPECT_TRUE(settings.TextList("ExcludedInterfaces").empty());
    settings.SetTextList("Export/Folder", {"C:\\a", "C:\\b"});
    EXPECT_EQ(settings.Text("Export/Folder"), "");
}

}  // namespace
