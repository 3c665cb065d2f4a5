#include "app/LocaleCollator.h"

#include <QString>
#include <QVarLengthArray>
#include <algorithm>

namespace {

// Latin-1 bytes are the first 256 code points: widened on the stack, as the list compares
// captions in every insertion and lookup.
class Widened {
public:
    explicit Widened(std::string_view bytes) : chars_(static_cast<qsizetype>(bytes.size())) {
        std::transform(bytes.begin(), bytes.end(), chars_.begin(), [](char byte) {
            return static_cast<char16_t>(static_cast<unsigned char>(byte));
        });
    }
    QStringView View() const { return {chars_.constData(), chars_.size()}; }

private:
    QVarLengthArray<char16_t, 64> chars_;
};

}  // namespace

int LocaleCollator::Compare(std::string_view a, std::string_view b) const {
    return QString::localeAwareCompare(Widened(a).View(), Widened(b).View());
}
