// Disc states: owned, ordered and wished for, each per person, with what
// goes with them (price, vendor, dates, order number, wish priority), and
// the discs of an order. A person id of -1 is the current person. Prices are
// hundredths here (negative: not given) and amounts in the ...ByNames
// variants.
//
// Errors: every operation answers bool (or 255 / an empty name for a lookup)
// and never throws. Every change is one transaction; with no person to act
// for, nothing changes and the result is false. GetErrorText() says why an
// operation failed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/CollectionContext.h"
#include "filter/OleDateTime.h"

class IDiscStates : public virtual ICollectionContext {
public:
    virtual bool MarkOwned(long dvdid, const std::optional<COleDateTime> &purchaseDate, long vendorId, long long price,
                           long locationId, const std::optional<std::string> &personalCatalogId,
                           long personid = -1) = 0;
    virtual bool MarkOwnedByNames(long dvdid, const std::optional<COleDateTime> &purchaseDate,
                                  const std::optional<std::string> &vendorName, float price,
                                  const std::optional<std::string> &locationName,
                                  const std::optional<std::string> &personalCatalogId, long personid = -1) = 0;
    virtual bool MarkOrdered(long dvdid, unsigned char status, const COleDateTime &orderDate, long vendorId,
                             long long price, const std::optional<std::string> &orderNumber, long personid = -1) = 0;
    virtual bool MarkOrderedByNames(long dvdid, unsigned char status, const COleDateTime &orderDate,
                                    const std::string &vendorName, float price,
                                    const std::optional<std::string> &orderNumber, long personid = -1) = 0;
    virtual bool MarkWished(long dvdid, unsigned char priority, long personid = -1) = 0;
    virtual bool MarkWishedByPriorityName(long dvdid, const std::string &priorityName, long personid = -1) = 0;
    // The price paid for an owned disc, in hundredths; none clears it. A
    // disc the person does not own keeps no price: nothing changes (true).
    virtual bool SetPurchasePrice(long dvdid, std::optional<long long> price, long personid = -1) = 0;
    virtual bool RemoveOwnedFor(long dvdid, long personid = -1) = 0;
    virtual bool RemoveOrderedFor(long dvdid, long personid = -1) = 0;
    virtual bool RemoveWishFor(long dvdid, long personid = -1) = 0;

    virtual bool IsOwned(long dvdid, long personid = -1) = 0;
    virtual bool IsOrdered(long dvdid, long personid = -1) = 0;
    virtual bool IsWished(long dvdid, long personid = -1) = 0;
    virtual unsigned char GetWishPriority(long dvdid, long personid = -1) = 0;
    virtual std::string GetWishPriorityName(long dvdid, long personid = -1) = 0;

    struct OwnedInfo {
        float price = 0;
        std::string vendorName;
        COleDateTime purchaseDate = COleDateTime::Null();
        std::string locationName;
        std::string personalCatalogId;
    };
    virtual bool GetOwnedInfo(long dvdid, OwnedInfo &info, long personid = -1) = 0;
    struct OrderedInfo {
        float price = 0;
        std::string vendorName;
        COleDateTime orderDate = COleDateTime::Null();
        unsigned char status = 255;
        std::string orderNumber; // empty for "Unknown"
    };
    // False when the disc is not ordered or its order row cannot be read.
    virtual bool GetOrderedInfo(long dvdid, OrderedInfo &info, long personid = -1) = 0;

    // The discs of the current person's order with the vendor and number, in
    // row order; false when there is no such order or it has no discs.
    virtual bool GetOrderDiscs(const std::string &vendorName, const std::string &orderNumber,
                               std::vector<long> &dvdids) = 0;

protected:
    ~IDiscStates() = default;
};
