/*
 * Shrinks streamed source rows into the target by area averaging. shares() works out once which
 * source columns feed each target column and with what weight. addRow() shrinks each row across
 * into m_row, then adds it to m_sum, weighted by the fraction of a target row it covers.
 * writeRow() averages, stores and clears that sum, and finish() flushes a last partial row.
 */
#include "engine/rowscaler.h"

#include <algorithm>
#include <cmath>

namespace {
using Pixel = RowScaler::Pixel;

// Grey rows have one byte per pixel, so only the first lane is read and the other lanes stay 0.
template<int Channels> Pixel load(const uchar *source)
{
    if constexpr (Channels == 1)
        return Pixel{float(source[0]), 0, 0, 0};
    else
        return Pixel{float(source[0]), float(source[1]), float(source[2]), float(source[3])};
}

template<int Channels> void store(Pixel value, uchar *target)
{
    // Rounded and kept within a byte, the channels side by side.
    using Whole = int __attribute__((vector_size(4 * sizeof(int))));
    // Adding 0.5 before the truncating conversion rounds to nearest, so 254.6 becomes 255.1 and
    // then 255; lanes below 0 or above 255 are clamped first.
    const Pixel rounded = value + 0.5f;
    const Pixel low = rounded < 0.0f ? Pixel{} : rounded;
    const Whole bytes = __builtin_convertvector(low > 255.0f ? Pixel{} + 255.0f : low, Whole);
    for (int c = 0; c < Channels; ++c)
        target[c] = uchar(bytes[c]);
}
} // namespace

RowScaler::RowScaler(QSize source, QImage &target, int stripRows)
    : m_target(target)
    , m_channels(target.depth() / 8)
    , m_source(source)
    , m_stripBytesPerLine(qsizetype(source.width()) * (target.depth() / 8))
    , m_strip(size_t(m_stripBytesPerLine) * size_t(stripRows))
    , m_columnWeights()
    , m_columns(shares(source.width(), target.width(), m_columnWeights))
    , m_row(size_t(target.width()))
    , m_sum(m_row.size())
    , m_rowsPerTargetRow(double(source.height()) / target.height())
{}

// For each target pixel, the source pixels it covers and how much of each (of 1), when `from`
// pixels shrink to `to`.
std::vector<RowScaler::Share> RowScaler::shares(int from, int to, std::vector<float> &weights)
{
    // Example: from 5 to 2 gives step 2.5, so target 0 takes sources 0 to 2 with weights 0.4, 0.4
    // and 0.2, and target 1 takes sources 2 to 4 with 0.2, 0.4 and 0.4; each column's weights sum
    // to 1.
    std::vector<Share> result(static_cast<size_t>(to));
    const double step = double(from) / to;
    for (int i = 0; i < to; ++i) {
        const double begin = i * step;
        const double end = std::min<double>(from, (i + 1) * step);
        const int first = int(std::floor(begin));
        // Capped at from - 1 so that rounding in end never reaches past the last source pixel.
        const int last = std::min(from - 1, int(std::ceil(end)) - 1);
        result[size_t(i)] = {first, last - first + 1, int(weights.size())};
        for (int j = first; j <= last; ++j)
            weights.push_back(
                float((std::min<double>(end, j + 1) - std::max<double>(begin, j)) / step));
    }
    return result;
}

void RowScaler::addStrip(int count)
{
    for (int i = 0; i < count; ++i) {
        if (m_channels == 1)
            addRow<1>(stripLine(i));
        else
            addRow<4>(stripLine(i));
    }
}

template<int Channels> void RowScaler::addRow(const uchar *row)
{
    // A row is ignored once every source row has been counted or every target row has been
    // written.
    if (m_sourceRow >= m_source.height() || m_targetRow >= m_target.height())
        return;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Share &share = m_columns[i];
        const float *weight = m_columnWeights.data() + share.weights;
        const uchar *pixel = row + qsizetype(share.source) * Channels;
        Pixel sum = weight[0] * load<Channels>(pixel);
        for (int k = 1; k < share.count; ++k)
            sum += weight[k] * load<Channels>(pixel + k * Channels);
        m_row[i] = sum;
    }
    // This source row spans [top, top + 1) in source rows; target row r spans
    // [r * m_rowsPerTargetRow, (r + 1) * m_rowsPerTargetRow).
    double top = m_sourceRow;
    const double bottom = top + 1;
    // Example: 3 source rows to 2 gives 1.5 rows per target row. Row 0 adds weight 1. Row 1 adds
    // 0.5 and completes target row 0, written with coverage 1.5, then starts target row 1 with its
    // other 0.5.
    while (top < bottom && m_targetRow < m_target.height()) {
        const double rowEnd = (m_targetRow + 1) * m_rowsPerTargetRow;
        const double part = std::min(bottom, rowEnd) - top;
        const float share = float(part);
        for (size_t i = 0; i < m_sum.size(); ++i)
            m_sum[i] += share * m_row[i];
        m_gathered += part;
        top += part;
        // The tolerance lets a boundary that lands on bottom only up to rounding still write the
        // row.
        if (rowEnd <= bottom + 1e-9)
            writeRow<Channels>(float(m_gathered));
    }
    ++m_sourceRow;
}

template<int Channels> void RowScaler::writeRow(float coverage)
{
    // Dividing by the rows gathered turns the weighted sum into an average; the sum is cleared
    // even when nothing is written.
    if (coverage > 0 && m_targetRow < m_target.height()) {
        uchar *line = m_target.scanLine(m_targetRow);
        const float scale = 1.0f / coverage;
        for (size_t i = 0; i < m_sum.size(); ++i)
            store<Channels>(m_sum[i] * scale, line + i * Channels);
        ++m_targetRow;
    }
    std::fill(m_sum.begin(), m_sum.end(), Pixel{});
    m_gathered = 0;
}

void RowScaler::finish()
{
    // Rounding may leave the last target row a hair short of its share.
    if (m_gathered <= 0)
        return;
    // The partial row is divided by its own coverage, so its pixels come out as an average rather
    // than darkened.
    if (m_channels == 1)
        writeRow<1>(float(m_gathered));
    else
        writeRow<4>(float(m_gathered));
}
