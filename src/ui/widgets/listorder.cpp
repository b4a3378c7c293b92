/*
 * Builds the sort key for the list order. ASCII capitals are folded by hand, and the first unit at
 * or above 0x80 hands the whole text to QString::toCaseFolded instead.
 */
#include "ui/widgets/listorder.h"

namespace mtl::ui {

QString listOrderKey(const QString& text)
{
    QString key(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = in[i];
        if (unit >= 0x80) return text.toCaseFolded();
        // Adding 32 maps 'A'..'Z' onto 'a'..'z'.
        out[i] = unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
    }
    return key;
}

} // namespace mtl::ui
