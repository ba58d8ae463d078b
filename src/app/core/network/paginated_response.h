#pragma once

// The service's envelope of a paged list:
//   {"data": [...], "current_page": 1, "last_page": 3, "total": 42}
// Every key is required and typed; anything else fails with json_read::TypeError.

#include "core/json/json_read.h"

#include <vector>

template <typename T> struct PaginatedResponse {
    std::vector<T> data; // in the service's order
    qint64 currentPage = 0;
    qint64 lastPage = 0;

    // `readItem` turns one item object into a T.
    template <typename F> static PaginatedResponse fromJson(const Json &body, F readItem) {
        json_read::object(body);
        PaginatedResponse out;
        out.data = json_read::objects(json_read::array(body, "data"), readItem);
        out.currentPage = json_read::integer(body, "current_page");
        out.lastPage = json_read::integer(body, "last_page");
        json_read::integer(body, "total");
        return out;
    }

    bool operator==(const PaginatedResponse &) const = default;
};
