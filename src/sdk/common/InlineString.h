#pragma once
// A string kept inside the object up to `Capacity` characters (longer ones go to the heap): ad unit
// ids are 16 to 40 characters, past std::string's small buffer, and the SDKs carry them from the
// calling thread to their worker in timers.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace sdk {

template <std::size_t Capacity = 40>
class InlineString {
public:
    InlineString() = default;
    InlineString(std::string_view text) { assign(text); }

    void assign(std::string_view text) {
        if (text.size() <= Capacity) {
            std::memcpy(inline_, text.data(), text.size());
            size_ = text.size();
            long_.clear();
        } else {
            long_.assign(text);
            size_ = kLong;
        }
    }
    InlineString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    std::string_view view() const {
        return size_ == kLong ? std::string_view(long_) : std::string_view(inline_, size_);
    }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return view().empty(); }

private:
    static constexpr std::size_t kLong = ~std::size_t{0};
    char inline_[Capacity];
    std::size_t size_ = 0;  // kLong: the text is in long_
    std::string long_;
};

}  // namespace sdk
