/*
 * Converts between UTC moments, business days and their text forms. Moments are kept in UTC, and
 * kDesfase is added to reach local time and subtracted to come back. The readers check shape and
 * ranges and give none for bad text instead of throwing; leerIso builds on leerFecha for its first
 * ten characters.
 */
#include "core/tiempo.h"

#include <cstdio>

namespace standin::tiempo {

using namespace std::chrono;

namespace {

constexpr auto kDesfase = hours(-3); // Argentina

bool digitos(std::string_view s, size_t desde, size_t cuantos, int &valor) {
    // The length check lets callers pass fixed positions in short text. After a failure valor may
    // be unset or partly read, so it must not be used.
    if (desde + cuantos > s.size()) return false;
    valor = 0;
    for (size_t i = desde; i < desde + cuantos; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        valor = valor * 10 + (s[i] - '0');
    }
    return true;
}

} // namespace

Instante ahora() { return time_point_cast<milliseconds>(system_clock::now()); }

std::string iso(Instante t) {
    // floor goes to the earlier day even before 1970, which keeps the time of day from being
    // negative.
    const Dia d = floor<days>(t);
    const year_month_day ymd(d);
    const hh_mm_ss hms(t - d);
    char texto[40];
    std::snprintf(texto, sizeof texto, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%03ldZ", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), long(hms.hours().count()), long(hms.minutes().count()),
                  long(hms.seconds().count()), long(hms.subseconds().count()));
    return texto;
}

std::optional<Dia> leerFecha(std::string_view s) {
    int y, m, d;
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    if (!digitos(s, 0, 4, y) || !digitos(s, 5, 2, m) || !digitos(s, 8, 2, d)) return std::nullopt;
    const year_month_day ymd{year(y), month(unsigned(m)), day(unsigned(d))};
    // Refuses days the calendar lacks, such as 2023-02-29.
    if (!ymd.ok()) return std::nullopt;
    return sys_days(ymd);
}

std::optional<Instante> leerIso(std::string_view s) {
    const auto dia = leerFecha(s.substr(0, 10));
    if (!dia) return std::nullopt;
    if (s.size() == 10) return inicio(*dia);
    if (s[10] != 'T' && s[10] != ' ') return std::nullopt;
    int h, mi, se = 0, ms = 0;
    if (!digitos(s, 11, 2, h) || s.size() < 16 || s[13] != ':' || !digitos(s, 14, 2, mi)) return std::nullopt;
    size_t i = 16;
    if (i < s.size() && s[i] == ':') {
        if (!digitos(s, 17, 2, se)) return std::nullopt;
        i = 19;
        if (i < s.size() && s[i] == '.') {
            size_t j = i + 1;
            int escala = 100;
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
                // Each digit weighs a tenth of the one before: ".5" gives 500 and ".1234" gives
                // 123, because escala has reached 0 by the fourth digit.
                ms += (s[j] - '0') * escala;
                escala /= 10;
                ++j;
            }
            if (j == i + 1) return std::nullopt;
            i = j;
        }
    }
    if (h > 23 || mi > 59 || se > 59) return std::nullopt;
    Instante t = time_point_cast<milliseconds>(*dia + hours(h) + minutes(mi) + seconds(se)) + milliseconds(ms);
    const std::string_view zona = s.substr(i);
    // No zone means local time: 10:00 minus -3 hours is 13:00 UTC.
    if (zona.empty()) return t - kDesfase;
    if (zona == "Z") return t;
    int zh, zm;
    if (zona.size() != 6 || (zona[0] != '+' && zona[0] != '-') || zona[3] != ':' || !digitos(zona, 1, 2, zh) ||
        !digitos(zona, 4, 2, zm))
        return std::nullopt;
    const auto desfase = hours(zh) + minutes(zm);
    // An offset is local minus UTC, so it is taken off: 12:00+02:00 is 10:00 UTC.
    return zona[0] == '+' ? t - desfase : t + desfase;
}

// Shifts before flooring, so 2024-05-02T01:30Z belongs to 2024-05-01, being 22:30 local time.
Dia diaDe(Instante t) { return floor<days>(t + kDesfase); }

Dia hoy() { return diaDe(ahora()); }

std::string fecha(Dia d) {
    const year_month_day ymd(d);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return texto;
}

Instante inicio(Dia d) { return time_point_cast<milliseconds>(d - kDesfase); }

std::string horaLocal(Instante t) {
    const auto local = t + kDesfase;
    const hh_mm_ss hms(local - floor<days>(local));
    char texto[8];
    std::snprintf(texto, sizeof texto, "%02ld:%02ld", long(hms.hours().count()), long(hms.minutes().count()));
    return texto;
}

} // namespace standin::tiempo
