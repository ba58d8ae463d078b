/*
 * Checks how a page envelope in JSON becomes typed items plus page numbers. The caller supplies
 * the item reader, and a failure inside it ends the whole read just as a bad envelope member does.
 * No partial page is returned: the result is either complete or a json_read::TypeError.
 */
#include "core/network/paginated_response.h"

#include <gtest/gtest.h>

namespace {

struct Item {
    QString id;
    // Needed to compare whole vectors of items below.
    bool operator==(const Item &) const = default;
};

Item readItem(const Json &j) { return Item{json_read::text(j, "id")}; }

} // namespace

TEST(PaginatedResponse, ReadsItemsInOrderAndPageNumbers) {
    // The ids are deliberately unsorted, so sorting would show. Page numbers are taken as sent: 42
    // items at 2 per page would make 21 pages, yet last_page stays 5.
    const auto page = PaginatedResponse<Item>::fromJson(
        Json::parse(R"({"data":[{"id":"b"},{"id":"a"}],"current_page":2,"last_page":5,"total":42,"per_page":2})"),
        readItem);
    EXPECT_EQ(page.data, (std::vector<Item>{{"b"}, {"a"}}));
    EXPECT_EQ(page.currentPage, 2);
    EXPECT_EQ(page.lastPage, 5);

    // An empty list is a valid page, and per_page may be absent.
    const auto empty =
        PaginatedResponse<Item>::fromJson(Json::parse(R"({"data":[],"current_page":1,"last_page":1,"total":0})"), readItem);
    EXPECT_TRUE(empty.data.empty());
}

TEST(PaginatedResponse, AnyMissingOrMistypedMemberFailsTheRead) {
    // Each body is well-formed JSON, so parsing succeeds and the exception must come from the
    // read. Numbers are strict: 1.0 is refused for being a real, although its value is whole.
    const char *bodies[] = {
        R"({"data":[{"id":"a"}],"current_page":1,"last_page":1})",              // no total
        R"({"data":[{"id":"a"}],"current_page":1,"last_page":1,"total":"1"})",  // total as text
        R"({"data":[{"id":"a"}],"current_page":1,"last_page":1,"total":1.0})",  // total as real
        R"({"data":[{"id":"a"}],"current_page":1,"last_page":1,"total":null})",
        R"({"data":[{"id":"a"}],"last_page":1,"total":1})",                     // no current_page
        R"({"data":[{"id":"a"}],"current_page":"1","last_page":1,"total":1})",
        R"({"data":[{"id":"a"}],"current_page":1,"last_page":2.5,"total":1})",
        R"({"current_page":1,"last_page":1,"total":1})",                        // no data
        R"({"data":{"id":"a"},"current_page":1,"last_page":1,"total":1})",      // data not a list
        R"({"data":["a"],"current_page":1,"last_page":1,"total":1})",           // item not an object
        R"({"data":[{"id":5}],"current_page":1,"last_page":1,"total":1})",      // the item reader refuses
        R"([{"id":"a"}])",                                                      // not an envelope
        R"(null)",
    };
    for (const char *body : bodies)
        EXPECT_THROW(PaginatedResponse<Item>::fromJson(Json::parse(body), readItem), json_read::TypeError) << body;
}
