#pragma once

#include <array>
#include <streambuf>

// An output filter that writes every '\n' it is given to the sink as CR LF and every other byte as it
// is. Bytes are buffered; they reach the sink on sync() and when the filter is destroyed.
class CrLfOutputBuffer : public std::streambuf
{
public:
    explicit CrLfOutputBuffer(std::streambuf *sink);
    ~CrLfOutputBuffer() override;
    CrLfOutputBuffer(const CrLfOutputBuffer &) = delete;
    CrLfOutputBuffer &operator=(const CrLfOutputBuffer &) = delete;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Hands the buffered bytes to the sink; false when the sink took fewer than it was given.
    bool Drain();

    std::streambuf *sink;
    std::array<char, 1024> buffer{};
};
