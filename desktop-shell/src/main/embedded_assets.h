// The asset table linked into this program.
#pragma once

#include <QByteArrayView>

namespace qv {
QByteArrayView embeddedAssets();
}
