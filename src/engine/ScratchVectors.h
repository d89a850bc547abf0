#pragma once

#include <utility>
#include <vector>

namespace engine {

// Vectors lent for the length of a call and given back with their capacity, so that work done again and
// again (every activation, every template's build) does not allocate. A lease may be taken while another is
// out, for work that runs inside itself (an enable step that activates more, a creation step that builds).
template <class T>
class ScratchVectors {
public:
    class Lease {
    public:
        explicit Lease(ScratchVectors& owner) : owner(owner), items(owner.Take()) {}
        ~Lease() { owner.Give(std::move(items)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& operator*() { return items; }
        std::vector<T>* operator->() { return &items; }

    private:
        ScratchVectors& owner;
        std::vector<T> items;
    };

private:
    std::vector<T> Take() {
        if (spare.empty()) return {};
        std::vector<T> items = std::move(spare.back());
        spare.pop_back();
        return items;
    }
    void Give(std::vector<T> items) {
        items.clear();
        spare.push_back(std::move(items));
    }

    std::vector<std::vector<T>> spare;
};

} // namespace engine
