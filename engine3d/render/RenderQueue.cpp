/*
 * Keeps batches in fixed-size blocks borrowed from one process-wide pool: push takes a block when
 * the held ones are full, and clear hands them all back. The pool owns the blocks through made,
 * while free and the queues hold plain pointers. Nothing here locks, so queues must not be used
 * from several threads at once.
 */
#include "engine3d/render/RenderQueue.h"

namespace vexil::engine3d {

struct RenderQueue::Pool {
    std::vector<std::unique_ptr<Block>> made;
    std::vector<Block*> free;
};

// Never destroyed, so queues of entities that outlive static destruction can still give back.
RenderQueue::Pool& RenderQueue::pool() {
    static Pool* p = new Pool;
    return *p;
}

size_t RenderQueue::blocksMade() { return pool().made.size(); }

void RenderQueue::push(const RenderBatch& batch) {
    const size_t slot = count_ % kBlockSize;
    // After 256 entries the slot is 0 and the block index 1, past the single block held, so
    // another is borrowed.
    if (slot == 0 && count_ / kBlockSize == blocks_.size()) {
        Pool& p = pool();
        if (p.free.empty()) {
            p.made.push_back(std::make_unique<Block>());
            p.free.push_back(p.made.back().get());
        }
        blocks_.push_back(p.free.back());
        p.free.pop_back();
    }
    blocks_[count_ / kBlockSize]->batches[slot] = batch;
    ++count_;
}

void RenderQueue::clear() {
    Pool& p = pool();
    for (Block* block : blocks_) p.free.push_back(block);
    blocks_.clear();
    count_ = 0;
}

}  // namespace vexil::engine3d
