#include "picture/RleDeflate.h"

#include <algorithm>
#include <array>
#include <cstring>

// Every choice below is zlib's own, in its order, since the bytes must be the ones zlib writes: where
// a block ends, when a block may still be stored (only while its bytes are in zlib's window of 64 KiB,
// which slides by 32 KiB once the position passes 65,274), the trees built with zlib's heap and its
// tie-breaking by depth, the lengths limited as zlib limits them, and the static, dynamic or stored
// block picked by zlib's sums.
namespace {

constexpr unsigned kMinMatch = 3;
constexpr unsigned kMaxMatch = 258;
constexpr unsigned kWindowSize = 1u << 15;
constexpr unsigned kMinLookahead = kMaxMatch + kMinMatch + 1;
constexpr unsigned kMaxDistance = kWindowSize - kMinLookahead;
constexpr std::size_t kBlockSymbols = (1u << (8 + 6)) - 1; // memLevel 8

constexpr int kLiterals = 256;
constexpr int kLengthCodes = 29;
constexpr int kLiteralCodes = kLiterals + 1 + kLengthCodes;
constexpr int kDistanceCodes = 30;
constexpr int kLengthsCodes = 19;
constexpr int kHeapSize = 2 * kLiteralCodes + 1;
constexpr int kMaxBits = 15;
constexpr int kMaxLengthsBits = 7;
constexpr int kEndBlock = 256;
constexpr int kRepeat3To6 = 16;
constexpr int kZeros3To10 = 17;
constexpr int kZeros11To138 = 18;

constexpr std::uint8_t kExtraLengthBits[kLengthCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint8_t kExtraDistanceBits[kDistanceCodes] = {
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::uint8_t kExtraLengthsBits[kLengthsCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                           0, 0, 0, 0, 0, 0, 2, 3, 7};
constexpr std::uint8_t kLengthsOrder[kLengthsCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                       11, 4,  12, 3, 13, 2, 14, 1, 15};

unsigned Reverse(unsigned code, int length)
{
    unsigned result = 0;
    do {
        result |= code & 1;
        code >>= 1;
        result <<= 1;
    } while (--length > 0);
    return result >> 1;
}

struct Tables {
    std::array<std::uint8_t, 256> lengthCode{};
    std::array<int, kLengthCodes> baseLength{};
    std::array<RleDeflateNode, kLiteralCodes + 2> staticLiterals{};
    std::array<RleDeflateNode, kDistanceCodes> staticDistances{};

    Tables()
    {
        int length = 0;
        int code = 0;
        for (code = 0; code < kLengthCodes - 1; ++code) {
            baseLength[static_cast<std::size_t>(code)] = length;
            for (int n = 0; n < (1 << kExtraLengthBits[code]); ++n)
                lengthCode[static_cast<std::size_t>(length++)] = static_cast<std::uint8_t>(code);
        }
        lengthCode[static_cast<std::size_t>(length - 1)] = static_cast<std::uint8_t>(code);
        std::uint16_t count[kMaxBits + 1] = {};
        for (int n = 0; n < kLiteralCodes + 2; ++n) {
            const int bits = n <= 143 ? 8 : n <= 255 ? 9 : n <= 279 ? 7 : 8;
            staticLiterals[static_cast<std::size_t>(n)].len = static_cast<std::uint16_t>(bits);
            ++count[bits];
        }
        Codes(staticLiterals.data(), kLiteralCodes + 1, count);
        for (int n = 0; n < kDistanceCodes; ++n) {
            staticDistances[static_cast<std::size_t>(n)].len = 5;
            staticDistances[static_cast<std::size_t>(n)].freq = static_cast<std::uint16_t>(Reverse(n, 5));
        }
    }

    // zlib's gen_codes: the canonical codes of the lengths, bit-reversed for sending.
    static void Codes(RleDeflateNode *tree, int maxCode, const std::uint16_t *count)
    {
        std::uint16_t next[kMaxBits + 1] = {};
        unsigned code = 0;
        for (int bits = 1; bits <= kMaxBits; ++bits) {
            code = (code + count[bits - 1]) << 1;
            next[bits] = static_cast<std::uint16_t>(code);
        }
        for (int n = 0; n <= maxCode; ++n) {
            const int length = tree[n].len;
            if (length == 0)
                continue;
            tree[n].freq = static_cast<std::uint16_t>(Reverse(next[length]++, length));
        }
    }
};

const Tables &TheTables()
{
    static const Tables tables;
    return tables;
}

// How many bytes from `at` on are `value`, counting no further than `limit` bytes.
unsigned RunLength(const std::uint8_t *at, std::uint8_t value, unsigned limit)
{
    std::uint64_t pattern = value * 0x0101010101010101ull;
    unsigned length = 0;
    while (length + 8 <= limit) {
        std::uint64_t word;
        std::memcpy(&word, at + length, 8);
        const std::uint64_t differ = word ^ pattern;
        if (differ != 0)
            return length + static_cast<unsigned>(__builtin_ctzll(differ) >> 3);
        length += 8;
    }
    while (length < limit && at[length] == value)
        ++length;
    return length;
}

// How long a run of one code length may grow before it is sent, and how long it must be to go as a
// repeat, after a length `current` followed by `next` (zlib's max_count and min_count); a tree's first
// length follows none.
struct RunLimits {
    int longest;
    int shortest;
};

RunLimits LimitsAfter(int current, int next)
{
    if (next == 0)
        return {138, 3};
    if (current == next)
        return {6, 3};
    return {7, 4};
}

} // namespace

RleDeflate::RleDeflate(std::string &out)
    : out(out), literalDesc{literalTree,   kExtraLengthBits, kLiterals + 1,
                            kLiteralCodes, kMaxBits,         TheTables().staticLiterals.data()},
      distanceDesc{distanceTree,   kExtraDistanceBits, 0,
                   kDistanceCodes, kMaxBits,           TheTables().staticDistances.data()},
      lengthsDesc{lengthsTree, kExtraLengthsBits, 0, kLengthsCodes, kMaxLengthsBits, nullptr}
{
    data.push_back(0);
    head = 1;
    symbolDistance.reserve(kBlockSymbols);
    symbolValue.reserve(kBlockSymbols);
    InitBlock();
}

void RleDeflate::Write(const std::uint8_t *bytes, std::size_t size)
{
    // Of what is behind the position only the byte before it is read again (a stored block keeps its
    // own copy), so the buffer holds little more than one piece and stays in the cache.
    if (head > 1) {
        data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(head - 1));
        head = 1;
    }
    data.insert(data.end(), bytes, bytes + size);
    avail = size;
    Deflate(false);
}

void RleDeflate::Finish()
{
    Deflate(true);
    FlushBlock(true);
}

// zlib's fill_window, as positions: the window slides, and takes in as much of the piece as fits.
void RleDeflate::Fill()
{
    do {
        unsigned more = 2 * kWindowSize - lookahead - start;
        if (start >= kWindowSize + kMaxDistance) {
            start -= kWindowSize;
            blockStart -= static_cast<long>(kWindowSize);
            more += kWindowSize;
        }
        if (avail == 0)
            break;
        const unsigned taken = static_cast<unsigned>(std::min<std::size_t>(avail, more));
        avail -= taken;
        lookahead += taken;
    } while (lookahead < kMinLookahead && avail != 0);
}

// zlib's deflate_rle: a run of the byte before the position, three bytes or more, is one match at the
// distance 1, at most 258 bytes long; anything else a literal. Without `finish` it stops while fewer
// than 259 bytes are left, as zlib waits for more.
void RleDeflate::Deflate(bool finish)
{
    for (;;) {
        if (lookahead <= kMaxMatch) {
            Fill();
            if (lookahead <= kMaxMatch && !finish)
                return;
            if (lookahead == 0)
                break;
        }
        const std::uint8_t *at = data.data() + head;
        unsigned length = 0;
        if (lookahead >= kMinMatch && start > 0) {
            const std::uint8_t before = at[-1];
            if (at[0] == before && at[1] == before && at[2] == before)
                length = RunLength(at, before, std::min(lookahead, kMaxMatch));
        }
        if (length >= kMinMatch) {
            TallyRun(length);
        } else {
            length = 1;
            TallyLiteral(at[0]);
        }
        if (blockBytes.size() <= 2 * kWindowSize)
            blockBytes.insert(blockBytes.end(), at, at + length);
        head += length;
        lookahead -= length;
        start += length;
        if (symbolValue.size() == kBlockSymbols)
            FlushBlock(false);
    }
}

void RleDeflate::TallyLiteral(std::uint8_t literal)
{
    symbolDistance.push_back(0);
    symbolValue.push_back(literal);
    ++literalTree[literal].freq;
}

void RleDeflate::TallyRun(unsigned length)
{
    const unsigned value = length - kMinMatch;
    symbolDistance.push_back(1);
    symbolValue.push_back(static_cast<std::uint8_t>(value));
    ++literalTree[TheTables().lengthCode[value] + kLiterals + 1].freq;
    ++distanceTree[0].freq; // the code of the distance 1
}

void RleDeflate::InitBlock()
{
    for (int n = 0; n < kLiteralCodes; ++n)
        literalTree[n].freq = 0;
    for (int n = 0; n < kDistanceCodes; ++n)
        distanceTree[n].freq = 0;
    for (int n = 0; n < kLengthsCodes; ++n)
        lengthsTree[n].freq = 0;
    literalTree[kEndBlock].freq = 1;
    optimalLength = 0;
    staticLength = 0;
    symbolDistance.clear();
    symbolValue.clear();
}

// zlib's _tr_flush_block.
void RleDeflate::FlushBlock(bool last)
{
    const bool storable = blockStart >= 0;
    const unsigned long storedLength = static_cast<unsigned long>(static_cast<long>(start) - blockStart);
    BuildTree(literalDesc);
    BuildTree(distanceDesc);
    const int maxLengthsIndex = BuildLengthsTree();
    unsigned long optimalBytes = (optimalLength + 3 + 7) >> 3;
    const unsigned long staticBytes = (staticLength + 3 + 7) >> 3;
    if (staticBytes <= optimalBytes)
        optimalBytes = staticBytes;
    if (storable && storedLength + 4 <= optimalBytes) {
        SendBits(last ? 1 : 0, 3);
        AlignToByte();
        const unsigned length = static_cast<unsigned>(storedLength);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>((length >> 8) & 0xFF);
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(reinterpret_cast<const char *>(blockBytes.data()), storedLength);
    } else if (staticBytes == optimalBytes) {
        SendBits((1u << 1) + (last ? 1 : 0), 3);
        CompressBlock(TheTables().staticLiterals.data(), TheTables().staticDistances.data());
    } else {
        SendBits((2u << 1) + (last ? 1 : 0), 3);
        const int literalCodes = literalDesc.maxCode + 1;
        const int distanceCodes = distanceDesc.maxCode + 1;
        SendBits(static_cast<unsigned>(literalCodes - 257), 5);
        SendBits(static_cast<unsigned>(distanceCodes - 1), 5);
        SendBits(static_cast<unsigned>(maxLengthsIndex + 1 - 4), 4);
        for (int rank = 0; rank <= maxLengthsIndex; ++rank)
            SendBits(lengthsTree[kLengthsOrder[rank]].len, 3);
        SendTree(literalTree, literalCodes - 1);
        SendTree(distanceTree, distanceCodes - 1);
        CompressBlock(literalTree, distanceTree);
    }
    InitBlock();
    if (last)
        AlignToByte();
    blockStart = start;
    blockBytes.clear();
}

// zlib's pqdownheap, with its order: the smaller frequency, then the lesser depth.
void RleDeflate::DownHeap(const Node *tree, int k)
{
    const auto smaller = [&](int n, int m) {
        return tree[n].freq < tree[m].freq || (tree[n].freq == tree[m].freq && depth[n] <= depth[m]);
    };
    const int v = heap[k];
    int j = k << 1;
    while (j <= heapLength) {
        if (j < heapLength && smaller(heap[j + 1], heap[j]))
            ++j;
        if (smaller(v, heap[j]))
            break;
        heap[k] = heap[j];
        k = j;
        j <<= 1;
    }
    heap[k] = v;
}

// zlib's build_tree.
void RleDeflate::BuildTree(Tree &desc)
{
    Node *tree = desc.nodes;
    const Node *staticTree = desc.staticTree;
    const int elements = desc.elements;
    int maxCode = -1;
    heapLength = 0;
    heapMax = kHeapSize;
    for (int n = 0; n < elements; ++n) {
        if (tree[n].freq != 0) {
            heap[++heapLength] = maxCode = n;
            depth[n] = 0;
        } else {
            tree[n].len = 0;
        }
    }
    while (heapLength < 2) {
        const int node = heap[++heapLength] = maxCode < 2 ? ++maxCode : 0;
        tree[node].freq = 1;
        depth[node] = 0;
        --optimalLength;
        if (staticTree)
            staticLength -= staticTree[node].len;
    }
    desc.maxCode = maxCode;
    for (int n = heapLength / 2; n >= 1; --n)
        DownHeap(tree, n);
    int node = elements;
    do {
        const int n = heap[1];
        heap[1] = heap[heapLength--];
        DownHeap(tree, 1);
        const int m = heap[1];
        heap[--heapMax] = n;
        heap[--heapMax] = m;
        tree[node].freq = static_cast<std::uint16_t>(tree[n].freq + tree[m].freq);
        depth[node] = static_cast<std::uint8_t>(std::max(depth[n], depth[m]) + 1);
        tree[n].len = tree[m].len = static_cast<std::uint16_t>(node);
        heap[1] = node++;
        DownHeap(tree, 1);
    } while (heapLength >= 2);
    heap[--heapMax] = heap[1];
    GenerateLengths(desc);
    Tables::Codes(tree, maxCode, bitLengthCount);
}

// zlib's gen_bitlen: each code's length from the tree, limited to the tree's most, and the block's
// sizes in bits with these codes and with the static ones.
void RleDeflate::GenerateLengths(Tree &desc)
{
    Node *tree = desc.nodes;
    const int maxCode = desc.maxCode;
    const Node *staticTree = desc.staticTree;
    const int maxLength = desc.maxLength;
    for (int b = 0; b <= kMaxBits; ++b)
        bitLengthCount[b] = 0;
    tree[heap[heapMax]].len = 0;
    int overflow = 0;
    int h = heapMax + 1;
    for (; h < kHeapSize; ++h) {
        const int n = heap[h];
        int b = tree[tree[n].len].len + 1;
        if (b > maxLength) {
            b = maxLength;
            ++overflow;
        }
        tree[n].len = static_cast<std::uint16_t>(b);
        if (n > maxCode)
            continue;
        ++bitLengthCount[b];
        const int extra = n >= desc.extraBase ? desc.extraBits[n - desc.extraBase] : 0;
        const unsigned long f = tree[n].freq;
        optimalLength += f * static_cast<unsigned>(b + extra);
        if (staticTree)
            staticLength += f * static_cast<unsigned>(staticTree[n].len + extra);
    }
    if (overflow == 0)
        return;
    do {
        int b = maxLength - 1;
        while (bitLengthCount[b] == 0)
            --b;
        --bitLengthCount[b];
        bitLengthCount[b + 1] = static_cast<std::uint16_t>(bitLengthCount[b + 1] + 2);
        --bitLengthCount[maxLength];
        overflow -= 2;
    } while (overflow > 0);
    for (int b = maxLength; b != 0; --b) {
        int n = bitLengthCount[b];
        while (n != 0) {
            const int m = heap[--h];
            if (m > maxCode)
                continue;
            if (tree[m].len != static_cast<unsigned>(b)) {
                optimalLength += (static_cast<unsigned long>(b) - tree[m].len) * tree[m].freq;
                tree[m].len = static_cast<std::uint16_t>(b);
            }
            --n;
        }
    }
}

// zlib's scan_tree: the frequencies of the code lengths as they will be sent.
void RleDeflate::ScanTree(Node *tree, int maxCode)
{
    int previous = -1;
    int next = tree[0].len;
    int count = 0;
    RunLimits limits = LimitsAfter(-1, next);
    tree[maxCode + 1].len = 0xFFFF;
    for (int n = 0; n <= maxCode; ++n) {
        const int current = next;
        next = tree[n + 1].len;
        if (++count < limits.longest && current == next)
            continue;
        if (count < limits.shortest)
            lengthsTree[current].freq = static_cast<std::uint16_t>(lengthsTree[current].freq + count);
        else if (current != 0) {
            if (current != previous)
                ++lengthsTree[current].freq;
            ++lengthsTree[kRepeat3To6].freq;
        } else if (count <= 10)
            ++lengthsTree[kZeros3To10].freq;
        else
            ++lengthsTree[kZeros11To138].freq;
        count = 0;
        previous = current;
        limits = LimitsAfter(current, next);
    }
}

// zlib's send_tree.
void RleDeflate::SendTree(const Node *tree, int maxCode)
{
    int previous = -1;
    int next = tree[0].len;
    int count = 0;
    RunLimits limits = LimitsAfter(-1, next);
    for (int n = 0; n <= maxCode; ++n) {
        const int current = next;
        next = tree[n + 1].len;
        if (++count < limits.longest && current == next)
            continue;
        if (count < limits.shortest) {
            do
                SendCode(static_cast<unsigned>(current), lengthsTree);
            while (--count != 0);
        } else if (current != 0) {
            if (current != previous) {
                SendCode(static_cast<unsigned>(current), lengthsTree);
                --count;
            }
            SendCode(kRepeat3To6, lengthsTree);
            SendBits(static_cast<unsigned>(count - 3), 2);
        } else if (count <= 10) {
            SendCode(kZeros3To10, lengthsTree);
            SendBits(static_cast<unsigned>(count - 3), 3);
        } else {
            SendCode(kZeros11To138, lengthsTree);
            SendBits(static_cast<unsigned>(count - 11), 7);
        }
        count = 0;
        previous = current;
        limits = LimitsAfter(current, next);
    }
}

// zlib's build_bl_tree: the index in the sending order of the last code length that is used.
int RleDeflate::BuildLengthsTree()
{
    ScanTree(literalTree, literalDesc.maxCode);
    ScanTree(distanceTree, distanceDesc.maxCode);
    BuildTree(lengthsDesc);
    int maxIndex = kLengthsCodes - 1;
    for (; maxIndex >= 3; --maxIndex)
        if (lengthsTree[kLengthsOrder[maxIndex]].len != 0)
            break;
    optimalLength += 3 * (static_cast<unsigned long>(maxIndex) + 1) + 5 + 5 + 4;
    return maxIndex;
}

void RleDeflate::CompressBlock(const Node *literals, const Node *distances)
{
    const Tables &tables = TheTables();
    for (std::size_t i = 0; i < symbolValue.size(); ++i) {
        const unsigned value = symbolValue[i];
        if (symbolDistance[i] == 0) {
            SendCode(value, literals);
            continue;
        }
        const unsigned code = tables.lengthCode[value];
        SendCode(code + kLiterals + 1, literals);
        if (const int extra = kExtraLengthBits[code]; extra != 0)
            SendBits(value - static_cast<unsigned>(tables.baseLength[code]), extra);
        // Every match is at the distance 1: the code 0, without extra bits.
        SendCode(0, distances);
    }
    SendCode(kEndBlock, literals);
}

void RleDeflate::SendBits(unsigned value, int length)
{
    bits |= static_cast<std::uint64_t>(value) << bitCount;
    bitCount += length;
    while (bitCount >= 8) {
        out += static_cast<char>(bits & 0xFF);
        bits >>= 8;
        bitCount -= 8;
    }
}

void RleDeflate::AlignToByte()
{
    if (bitCount > 0)
        out += static_cast<char>(bits & 0xFF);
    bits = 0;
    bitCount = 0;
}
