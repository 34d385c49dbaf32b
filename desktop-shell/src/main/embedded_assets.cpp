/*
 * Exposes the asset table as a view over the bytes between the begin and end symbols, without
 * copying.
 */
#include "main/embedded_assets.h"

extern "C" const char qv_embedded_assets_begin[];
extern "C" const char qv_embedded_assets_end[];

namespace qv {
QByteArrayView embeddedAssets() {
    return QByteArrayView(qv_embedded_assets_begin, qv_embedded_assets_end);
}
}  // namespace qv
