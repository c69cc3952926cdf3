#pragma once

#include <QImage>
#include <QSize>

// An uninitialised image like QImage(size, format). A large one (a decoded page photo) lives
// in a buffer that is kept when the image goes and handed to the next image that fits, on huge
// pages where the system offers them: printing month after month then asks the kernel for no
// fresh memory, and the first touch of a buffer costs a fault per 2 MB instead of per 4 KB.
// Null when the memory cannot be had.
QImage pooledImage(QSize size, QImage::Format format);
