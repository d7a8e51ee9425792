/*
 * Encodes a long text on two threads while the calling thread hands the finished bytes to put. The
 * text is cut into pieces first; one encoder takes the even pieces and the other the odd ones,
 * each alternating between its own two slots. A slot passes back and forth by two semaphores: free
 * lets the encoder fill it, ready lets the caller read it. The caller visits the slots in piece
 * order, which keeps the bytes in order.
 */
#include "store/encoded_ahead.h"

#include "store/code_page.h"

#include <QScopeGuard>

#include <array>
#include <atomic>
#include <semaphore>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Two threads encode faster than the disk takes the bytes; each fills two pieces in turn, so one waits
// to be written while it works on the next.
constexpr int kEncoders = 2;
constexpr int kSlotsEach = 2;

std::vector<qsizetype> pieceEnds(QStringView text, qsizetype pieceLength)
{
    std::vector<qsizetype> ends;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = qMin(start + pieceLength, text.size());
        // A pair cut in two would give two "?" for one character. The cut moves back a character,
        // or forward where that would leave an empty piece.
        if (end < text.size() && text[end - 1].isHighSurrogate() && text[end].isLowSurrogate())
            end += end - start > 1 ? -1 : 1;
        ends.push_back(end);
        start = end;
    }
    return ends;
}

struct Slot {
    QByteArray bytes;
    qsizetype size = 0;
    // Counting, not binary: the stop guard also releases slots that are already free, which takes
    // the count to 2.
    std::counting_semaphore<> free{1};
    std::binary_semaphore ready{0};
};

} // namespace

bool putEncodedAhead(QStringView text, qsizetype pieceLength, const PutBytes &put)
{
    const std::vector<qsizetype> ends = pieceEnds(text, pieceLength);
    const auto count = qsizetype(ends.size());
    std::array<std::array<Slot, kSlotsEach>, kEncoders> buffers;
    for (auto &own : buffers)
        for (Slot &slot : own)
            slot.bytes.resize(2 * pieceLength + kEncodeSlack);
    std::atomic<bool> stopped{false};
    const auto encode = [&](int encoder) {
        for (qsizetype piece = encoder, turn = 0; piece < count; piece += kEncoders, ++turn) {
            Slot &slot = buffers[encoder][turn % kSlotsEach];
            slot.free.acquire();
            if (stopped.load()) return;
            const qsizetype start = piece == 0 ? 0 : ends[piece - 1];
            char *const begin = slot.bytes.data();
            slot.size = encodeCodePageInto(text.sliced(start, ends[piece] - start), begin, LineBreaks::CrLf) - begin;
            slot.ready.release();
        }
    };
    std::array<std::thread, kEncoders> encoders;
    // Whether the pieces all went or put threw, no thread outlives the text and the buffers.
    const auto stop = qScopeGuard([&] {
        // Set before the releases, so that an encoder woken by one returns instead of filling the
        // slot.
        stopped = true;
        for (auto &own : buffers)
            for (Slot &slot : own)
                slot.free.release();
        for (std::thread &encoder : encoders)
            if (encoder.joinable()) encoder.join();
    });
    try {
        for (int encoder = 0; encoder < kEncoders; ++encoder)
            encoders[encoder] = std::thread(encode, encoder);
    } catch (const std::system_error &) {
        return false;
    }
    for (qsizetype piece = 0; piece < count; ++piece) {
        // The same slot the encoder chose: piece 5 is encoder 1's at turn 2, so slot 0.
        Slot &slot = buffers[piece % kEncoders][piece / kEncoders % kSlotsEach];
        slot.ready.acquire();
        put(slot.bytes.constData(), slot.size);
        slot.free.release();
    }
    return true;
}
