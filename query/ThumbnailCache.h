// Which cover thumbnails the disc list keeps: at most a budget of bytes, the
// tile used least recently leaving first, and each tile kept under what it
// was made from, so a disc whose cover file or badge changed is made again.
// Paging through a large collection thus costs no more memory than the
// budget. The window side stores its images here and only paints.
//
// Errors: pure bookkeeping on values; nothing here throws beyond the
// standard containers' allocation failures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace quill {

// What a disc's tile is made from. The cover file's size and time of change
// are part of it, so a cover replaced under the same name is read again.
struct ThumbnailKey {
    long discId = -1;
    std::string coverPath;
    int64_t coverBytes = -1;
    int64_t coverModified = 0;
    int badge = 0;
    int sizeIndex = 0;

    bool operator==(const ThumbnailKey &) const = default;
};

// The setting of the budget in megabytes (section "1.0"), and its default.
inline constexpr const char *kKeyThumbnailCacheMb = "thumbnailcachemb";
constexpr int kDefaultThumbnailCacheMb = 64;
constexpr std::size_t ThumbnailBudgetBytes(int megabytes)
{
    return static_cast<std::size_t>(megabytes > 0 ? megabytes : kDefaultThumbnailCacheMb) * 1024 * 1024;
}

// One tile per disc; `Value` is the picture type of the caller.
template <class Value>
class CThumbnailLru {
public:
    explicit CThumbnailLru(std::size_t budgetBytes) : m_budget(budgetBytes) {}

    // The disc's tile when it is kept under this very key, now the most
    // recently used; null otherwise. A tile kept under another key (the
    // cover or badge changed) is dropped.
    const Value *Find(const ThumbnailKey &key)
    {
        const auto found = m_byDisc.find(key.discId);
        if (found == m_byDisc.end())
            return nullptr;
        if (!(found->second->key == key)) {
            Drop(found);
            return nullptr;
        }
        m_entries.splice(m_entries.begin(), m_entries, found->second);
        return &found->second->value;
    }

    // Keeps the tile as the most recently used, replacing the disc's old one,
    // and lets the least recently used go until the total fits the budget.
    // A tile larger than the whole budget is not kept.
    void Insert(ThumbnailKey key, Value value, std::size_t bytes)
    {
        Remove(key.discId);
        if (bytes > m_budget)
            return;
        const long disc = key.discId;
        m_entries.push_front(Entry{std::move(key), std::move(value), bytes});
        m_byDisc.emplace(disc, m_entries.begin());
        m_bytes += bytes;
        Fit();
    }

    void Remove(long discId)
    {
        if (const auto found = m_byDisc.find(discId); found != m_byDisc.end())
            Drop(found);
    }

    void Clear()
    {
        m_entries.clear();
        m_byDisc.clear();
        m_bytes = 0;
    }

    void SetBudget(std::size_t budgetBytes)
    {
        m_budget = budgetBytes;
        Fit();
    }

    std::size_t Budget() const { return m_budget; }
    std::size_t Bytes() const { return m_bytes; }
    std::size_t Count() const { return m_entries.size(); }
    bool Contains(long discId) const { return m_byDisc.contains(discId); }

private:
    struct Entry {
        ThumbnailKey key;
        Value value;
        std::size_t bytes = 0;
    };
    using Entries = std::list<Entry>;
    using Index = std::unordered_map<long, typename Entries::iterator>;

    void Drop(typename Index::iterator found)
    {
        m_bytes -= found->second->bytes;
        m_entries.erase(found->second);
        m_byDisc.erase(found);
    }

    void Fit()
    {
        while (m_bytes > m_budget && !m_entries.empty())
            Drop(m_byDisc.find(m_entries.back().key.discId));
    }

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    Entries m_entries; // most recently used first
    Index m_byDisc;
};

} // namespace quill
