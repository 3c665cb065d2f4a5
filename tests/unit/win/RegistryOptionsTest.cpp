/*
 * Checks win::ReadPowerOffOption against a registry key under HKEY_LOCAL_MACHINE, which Store
 * prepares for each case. Only a non-zero REG_DWORD value named PowerOff reads as true. A missing
 * key, a missing value, or a value of another type reads as false, even when its bytes hold 1.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "win/RegistryOptions.h"

namespace {

constexpr wchar_t kKey[] = L"SOFTWARE\\Quorradine\\TolvarinProxyServer";

struct StoredValue {
    DWORD type;
    std::vector<BYTE> bytes;
};

std::vector<BYTE> BytesOf(std::uint64_t value, std::size_t size) {
    const auto* first = reinterpret_cast<const BYTE*>(&value);
    // Takes the value's first size bytes in memory, which on little-endian Windows are its
    // low-order bytes: 1 with size 4 gives 01 00 00 00.
    return {first, first + size};
}

// Leaves the key as the case needs it: absent, present without the value, or holding it.
void Store(bool keyExists, const std::optional<StoredValue>& value) {
    // Each case starts by deleting the whole key, so a value from the previous case cannot carry
    // over.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kKey);
    if (!keyExists) {
        return;
    }
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    if (value) {
        RegSetValueExW(key, L"PowerOff", 0, value->type, value->bytes.data(),
                       static_cast<DWORD>(value->bytes.size()));
    }
    RegCloseKey(key);
}

// One test, so that no two processes write the key at once.
TEST(RegistryOptionsTest, PowerOffIsANonZeroDwordAndEveryFailureMeansFalse) {
    // The character '1' stored as REG_SZ, to show that text is not read as a number.
    const std::vector<BYTE> text = {'1', 0, 0, 0};
    const struct {
        const char* name;
        bool keyExists;
        std::optional<StoredValue> value;
        bool expected;
    } cases[] = {
        {"NoKey", false, std::nullopt, false},
        {"KeyWithoutValue", true, std::nullopt, false},
        {"DwordZero", true, StoredValue{REG_DWORD, BytesOf(0, 4)}, false},
        {"DwordOne", true, StoredValue{REG_DWORD, BytesOf(1, 4)}, true},
        {"DwordHighBitOnly", true, StoredValue{REG_DWORD, BytesOf(0x80000000u, 4)}, true},
        {"TextOne", true, StoredValue{REG_SZ, text}, false},
        {"QwordOne", true, StoredValue{REG_QWORD, BytesOf(1, 8)}, false},
        {"BinaryOfDwordSize", true, StoredValue{REG_BINARY, BytesOf(1, 4)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.keyExists, c.value);
        EXPECT_EQ(win::ReadPowerOffOption(), c.expected);
    }
    // Removes the key after the last case so nothing is left in the registry.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kKey);
}

}  // namespace
