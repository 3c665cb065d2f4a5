#include "base/Latin1Fold.h"

#include <gtest/gtest.h>

#include <QChar>

// The filter folds rows with the fixed table and the typed text with the toolkit; both must agree
// on every byte, or a typed letter would miss its own row.
TEST(Latin1Fold, AgreesWithQtForEveryByte) {
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(base::FoldLatin1(static_cast<unsigned char>(byte)),
                  QChar(byte).toCaseFolded().unicode())
            << "byte " << byte;
    }
}
