#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Deflate's raw data (no zlib header or sum) exactly as zlib makes it with run-length matching (Z_RLE,
// the 8 of memLevel, a window of 2^15), given the data in the same pieces, each as one call of deflate
// without a flush, and ended with Z_FINISH: the same matches, the same blocks and Huffman codes, the
// same bits. It does only what those bytes need: no window is copied and no hash table kept up (which
// run-length matching never reads, yet zlib slides it every 32 KiB), and a run is found a word at a
// time, so a picture's repeated rows, which are runs of zeros, cost little.
// A code of a Huffman tree as zlib keeps it.
struct RleDeflateNode {
    std::uint16_t freq = 0; // the frequency, or the code once the tree is built
    std::uint16_t len = 0;  // the parent while the tree is built, then the code's length
};

class RleDeflate
{
public:
    // Appends to `out`.
    explicit RleDeflate(std::string &out);

    // The next piece of the data.
    void Write(const std::uint8_t *data, std::size_t size);
    // Ends the data; nothing may be written after it.
    void Finish();

private:
    using Node = RleDeflateNode;
    struct Tree {
        Node *nodes;
        const std::uint8_t *extraBits;
        int extraBase;
        int elements;
        int maxLength;
        const Node *staticTree;
        int maxCode = 0;
    };

    void Deflate(bool finish);
    void Fill();
    void TallyLiteral(std::uint8_t literal);
    void TallyRun(unsigned length);
    void FlushBlock(bool last);
    void InitBlock();
    void BuildTree(Tree &tree);
    void GenerateLengths(Tree &tree);
    void DownHeap(const Node *tree, int k);
    void ScanTree(Node *tree, int maxCode);
    void SendTree(const Node *tree, int maxCode);
    int BuildLengthsTree();
    void CompressBlock(const Node *literals, const Node *distances);
    void SendBits(unsigned value, int length);
    void SendCode(unsigned code, const Node *tree) { SendBits(tree[code].freq, tree[code].len); }
    void AlignToByte();

    std::string &out;
    // The data from one byte before the window's position on; `head` is that position in it.
    std::vector<std::uint8_t> data;
    std::size_t head = 0;
    std::size_t avail = 0; // given but not yet taken into the window
    // zlib's window, as positions only.
    unsigned start = 0;     // strstart
    unsigned lookahead = 0; // taken and not yet matched
    long blockStart = 0;
    // The current block's bytes while they could still be stored as they are.
    std::vector<std::uint8_t> blockBytes;
    // The block's symbols as zlib keeps them: the distance (0 for a literal) and the literal or length.
    std::vector<std::uint16_t> symbolDistance;
    std::vector<std::uint8_t> symbolValue;
    Node literalTree[2 * 286 + 1];
    Node distanceTree[2 * 30 + 1];
    Node lengthsTree[2 * 19 + 1];
    Tree literalDesc, distanceDesc, lengthsDesc;
    std::uint16_t bitLengthCount[16] = {};
    int heap[2 * 286 + 1] = {};
    int heapLength = 0;
    int heapMax = 0;
    std::uint8_t depth[2 * 286 + 1] = {};
    unsigned long optimalLength = 0;
    unsigned long staticLength = 0;
    std::uint64_t bits = 0;
    int bitCount = 0;
};
