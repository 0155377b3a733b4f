#pragma once

#include <functional>
#include <vector>

namespace host {

/// A designer-bound list of calls to other objects' operations, invoked in listed order.
/// A call that throws ends the invocation; the frame loop logs it.
template <class... Args>
class Responses {
public:
    using Call = std::function<void(Args...)>;

    void Add(Call call) { calls_.push_back(std::move(call)); }
    void Clear() { calls_.clear(); }
    int Count() const { return static_cast<int>(calls_.size()); }
    void Invoke(Args... args) const {
        // A response may add to the list; it runs from the next invocation on.
        const auto calls = calls_;
        for (const auto& call : calls) call(args...);
    }

private:
    std::vector<Call> calls_;
};

}  // namespace host
