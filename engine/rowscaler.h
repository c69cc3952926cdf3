#pragma once

#include <QImage>
#include <QSize>

#include <vector>

// Shrinks a picture that arrives a few rows at a time (as a decoder gives it) into a target
// image, averaging the area each target pixel covers, so that the picture is never held at
// the larger size. Each way the target is as large as the source or smaller. The source rows
// come in the target's pixel layout: 32-bit pixels (their fourth byte left at 0xff) or 8-bit
// grey. Everything is allocated up front: adding rows allocates nothing and cannot fail.
class RowScaler
{
public:
    // target: allocated, of the size to fill and the source's format.
    RowScaler(QSize source, QImage &target, int stripRows);

    // Room for stripRows source rows; fill the first count, then call addStrip(count).
    uchar *stripLine(int row) { return m_strip.data() + qsizetype(row) * m_stripBytesPerLine; }
    void addStrip(int count);
    // Writes what the last source rows left (once every row was added).
    void finish();

    // The channels of one pixel, worked on side by side (a grey pixel uses the first).
    using Pixel = float __attribute__((vector_size(4 * sizeof(float))));

private:
    struct Share {
        int source; // first source pixel
        int count;
        int weights; // index of the first of count weights
    };
    static std::vector<Share> shares(int from, int to, std::vector<float> &weights);
    template<int Channels> void addRow(const uchar *row);
    template<int Channels> void writeRow(float coverage);

    QImage &m_target;
    int m_channels;
    QSize m_source;
    qsizetype m_stripBytesPerLine;
    std::vector<uchar> m_strip;
    std::vector<float> m_columnWeights; // before m_columns, which fills it
    std::vector<Share> m_columns;
    std::vector<Pixel> m_row;  // one source row, shrunk across
    std::vector<Pixel> m_sum;  // the target row being gathered
    double m_rowsPerTargetRow; // source rows a target row covers
    int m_sourceRow = 0;       // source rows added so far
    int m_targetRow = 0;       // target rows written so far
    double m_gathered = 0;     // source rows (fractions) in m_sum
};
