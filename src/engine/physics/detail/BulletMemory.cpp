#include "engine/physics/detail/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <mutex>
#include <new>

namespace engine::physics_detail {
namespace {

// Sizes up to kLargest are kept in classes of kGrain bytes; larger ones (Bullet's arrays when they
// grow) go straight back to the system.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kClasses = kLargest / kGrain;
// Ahead of every block: its class (0 for large), padded so that the block keeps the alignment
// operator new gives (Bullet aligns within the block itself).
constexpr std::size_t kHeader = 16;

struct FreeBlock {
    FreeBlock* next;
};

class Pool {
public:
    void* Allocate(std::size_t size) {
        if (size > kLargest) return Fresh(size, 0);
        std::size_t cls = size == 0 ? 1 : (size + kGrain - 1) / kGrain;
        {
            std::lock_guard lock(mutex_);
            if (FreeBlock* b = free_[cls - 1]) {
                free_[cls - 1] = b->next;
                ++stats_.reused;
                return b;
            }
        }
        return Fresh(cls * kGrain, cls);
    }

    void Free(void* p) {
        if (!p) return;
        auto* base = static_cast<unsigned char*>(p) - kHeader;
        std::size_t cls = *reinterpret_cast<std::size_t*>(base);
        if (cls == 0) {
            ::operator delete(base);
            return;
        }
        std::lock_guard lock(mutex_);
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free_[cls - 1];
        free_[cls - 1] = b;
    }

    BulletMemoryStats Stats() {
        std::lock_guard lock(mutex_);
        return stats_;
    }

private:
    void* Fresh(std::size_t size, std::size_t cls) {
        auto* base = static_cast<unsigned char*>(::operator new(size + kHeader));
        *reinterpret_cast<std::size_t*>(base) = cls;
        std::lock_guard lock(mutex_);
        ++stats_.fresh;
        return base + kHeader;
    }

    std::mutex mutex_;
    std::array<FreeBlock*, kClasses> free_{};
    BulletMemoryStats stats_;
};

// Never destroyed: Bullet objects owned by statics may be freed after main returns.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

void* Allocate(std::size_t size) {
    return ThePool().Allocate(size);
}
void Free(void* p) {
    ThePool().Free(p);
}

const bool g_installed = [] {
    btAlignedAllocSetCustom(Allocate, Free);
    return true;
}();

}  // namespace

BulletMemoryStats GetBulletMemoryStats() {
    return ThePool().Stats();
}

void EnsureBulletMemory() {
    (void)g_installed;
}

}  // namespace engine::physics_detail
