#include "engine/imagebuffers.h"

#include <QMutex>

#include <sys/mman.h>
#include <vector>

namespace {
// Smaller images come from the heap, which reuses their memory well enough.
constexpr qsizetype PooledFrom = 4 * 1024 * 1024;
constexpr size_t HugePage = 2 * 1024 * 1024;
// Buffers of gone images wait in the pool, at most this many: a print holds two photos at once.
constexpr size_t KeptBuffers = 2;

struct Buffer {
    void *mapping = nullptr; // as mapped, for munmap
    size_t mapped = 0;
    uchar *data = nullptr; // aligned to a huge page
    size_t capacity = 0;
};

class BufferPool
{
public:
    Buffer *take(size_t bytes)
    {
        {
            const QMutexLocker lock(&m_mutex);
            for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
                if (it->capacity >= bytes && it->capacity - bytes < HugePage) {
                    auto *buffer = new Buffer(*it);
                    m_idle.erase(it);
                    return buffer;
                }
            }
        }
        const size_t capacity = (bytes + HugePage - 1) / HugePage * HugePage;
        const size_t mapped = capacity + HugePage; // room to align
        void *mapping
            = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED)
            return nullptr;
        auto *data = reinterpret_cast<uchar *>((reinterpret_cast<quintptr>(mapping) + HugePage - 1)
                                               & ~quintptr(HugePage - 1));
#ifdef MADV_HUGEPAGE
        ::madvise(data, capacity, MADV_HUGEPAGE); // a hint: without it, ordinary pages
#endif
        return new Buffer{mapping, mapped, data, capacity};
    }

    void give(Buffer *buffer)
    {
        const QMutexLocker lock(&m_mutex);
        m_idle.push_back(*buffer);
        delete buffer;
        if (m_idle.size() > KeptBuffers) {
            ::munmap(m_idle.front().mapping, m_idle.front().mapped);
            m_idle.erase(m_idle.begin());
        }
    }

private:
    QMutex m_mutex;
    std::vector<Buffer> m_idle; // oldest first
};

// Never destroyed: an image may go after the statics have.
BufferPool &pool()
{
    static auto *buffers = new BufferPool;
    return *buffers;
}
} // namespace

QImage pooledImage(QSize size, QImage::Format format)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 31) / 32 * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    if (bytes < PooledFrom)
        return QImage(size, format);
    Buffer *buffer = pool().take(size_t(bytes));
    if (!buffer)
        return {};
    return QImage(
        buffer->data, size.width(), size.height(), bytesPerLine, format,
        [](void *gone) { pool().give(static_cast<Buffer *>(gone)); }, buffer);
}
