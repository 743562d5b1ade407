#pragma once

#include <array>
#include <streambuf>

// An input filter that turns every CR LF of the source into a single '\n'; a CR not followed by LF,
// and a bare LF, pass as they are. It reads ahead of what its reader has taken, so the source's
// position after use is not where the reader stopped.
class CrLfInputBuffer : public std::streambuf
{
public:
    explicit CrLfInputBuffer(std::streambuf *source);
    CrLfInputBuffer(const CrLfInputBuffer &) = delete;
    CrLfInputBuffer &operator=(const CrLfInputBuffer &) = delete;

protected:
    int_type underflow() override;

private:
    std::streambuf *source;
    std::array<char, 1024> buffer{};
};
