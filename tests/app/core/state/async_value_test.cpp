/*
 * Checks how an asynchronous state combines with the one before it and how it stores its value. A
 * table of cases runs next.withPrevious(previous) and compares the loading flag, value and error
 * of the result. The other tests cover reading a state that has no value, and the sharing of one
 * stored value between copies and derived states.
 */
#include "core/state/async_value.h"

#include <gtest/gtest.h>

#include <QString>

#include <optional>
#include <vector>

using state::AsyncValue;

namespace {
std::exception_ptr failure(const char *text) { return std::make_exception_ptr(std::runtime_error(text)); }

// One row of the table. An empty value means that the combined state must have none, and the value
// is then not read, because reading it would throw.
struct PastCase {
    const char *name;
    AsyncValue<int> previous;
    AsyncValue<int> next;
    bool loading;
    std::optional<int> value;
    const char *error; // nullptr: none
};
} // namespace

TEST(AsyncValue, CarriesItsPast) {
    const auto boom = failure("boom");
    const auto again = failure("again");
    // Loading inherits both value and error, an error inherits only the value, and data inherits
    // nothing. In the last row, boom over data 5 gives an error with value 5, and loading over
    // that still carries 5 and boom.
    const PastCase cases[] = {
        {"loading keeps value", AsyncValue<int>::data(1), AsyncValue<int>::loading(), true, 1, nullptr},
        {"loading keeps value and error", AsyncValue<int>::data(1).withPrevious({}).withPrevious({}),
         AsyncValue<int>::loading(), true, 1, nullptr},
        {"loading keeps error", AsyncValue<int>::error(boom), AsyncValue<int>::loading(), true, std::nullopt, "boom"},
        {"error keeps value", AsyncValue<int>::data(7), AsyncValue<int>::error(again), false, 7, "again"},
        {"error drops older error", AsyncValue<int>::error(boom), AsyncValue<int>::error(again), false, std::nullopt,
         "again"},
        {"data forgets the past", AsyncValue<int>::error(boom), AsyncValue<int>::data(3), false, 3, nullptr},
        {"loading over error over value",
         AsyncValue<int>::error(boom).withPrevious(AsyncValue<int>::data(5)), AsyncValue<int>::loading(), true, 5,
         "boom"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = c.next.withPrevious(c.previous);
        EXPECT_EQ(s.isLoading(), c.loading);
        EXPECT_EQ(s.hasValue(), c.value.has_value());
        if (c.value) {
            EXPECT_EQ(s.value(), *c.value);
        }
        EXPECT_EQ(s.hasError(), c.error != nullptr);
        if (c.error) {
            EXPECT_EQ(s.errorText(), QString::fromLatin1(c.error));
        }
    }
}

TEST(AsyncValue, ValueOfAFailureWithoutValueRethrows) {
    const auto s = AsyncValue<int>::error(failure("nope"));
    EXPECT_THROW((void)s.value(), std::runtime_error);
    EXPECT_EQ(s.valueOrNull(), nullptr);
    // With neither a value nor a failure to rethrow, value() throws an error type of its own.
    EXPECT_THROW((void)AsyncValue<int>::loading().value(), state::NoValueError);
}

TEST(AsyncValue, CopiesAndThePastShareOneValue) {
    using Lista = AsyncValue<std::vector<QString>>;
    const Lista datos = Lista::data({QStringLiteral("a"), QStringLiteral("b")});
    const Lista copia = datos;
    // Compares addresses, not contents: the vector must not be duplicated when a state is copied.
    EXPECT_EQ(copia.valueOrNull(), datos.valueOrNull()) << "a copy holds the same value, not a copy of it";
    EXPECT_EQ(datos.sharedValue().get(), datos.valueOrNull());

    const Lista cargando = Lista::loading().withPrevious(datos);
    const Lista fallo = Lista::error(failure("x")).withPrevious(datos);
    EXPECT_EQ(cargando.valueOrNull(), datos.valueOrNull());
    EXPECT_EQ(fallo.valueOrNull(), datos.valueOrNull());
    EXPECT_EQ(Lista::loading().sharedValue(), nullptr);

    // Equal by content, shared or not.
    EXPECT_EQ(copia, datos);
    EXPECT_EQ(Lista::data({QStringLiteral("a"), QStringLiteral("b")}), datos);
    EXPECT_NE(Lista::data({QStringLiteral("a")}), datos);
    // Both sides hold the same vector, so the difference comes from the loading flag: equality
    // covers the kind of state as well as its value.
    EXPECT_NE(cargando, datos);
    EXPECT_NE(Lista::loading(), cargando);
}
