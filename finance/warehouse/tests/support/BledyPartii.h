#pragma once
// What must hold of stock batch 1 after every save of its items: the batch
// holds what its receipt batches have left and is never below 0, its value
// is its receipts less its issues (a correction by its change), each receipt batch issued what its links
// took, each issue's links hold its quantity, the month and the document
// sums follow. The statement answers "" when everything holds, else the
// names of what does not.

namespace qel::test {

inline constexpr const char* kBledyPartii =
        "SELECT "
        // The batch holds what its receipt batches have left.
        "IIF((SELECT CAST(ILOSC AS NUMERIC(18,4)) FROM WMAGAZYNIE WHERE KLUCZ = 1) = (SELECT "
        "COALESCE(SUM(CAST(PARTIILOSC AS NUMERIC(18,4)) - CAST(ZDJETO_ILOSCI AS NUMERIC(18,4))), 0) FROM "
        "POZYCJAOBROTU WHERE PRZYCH_ROZCH = '+' AND PARTIA = KLUCZ), '', 'batch quantity; ') || "
        "IIF((SELECT ILOSC FROM WMAGAZYNIE WHERE KLUCZ = 1) >= 0, '', 'below 0; ') || "
        // Its value is its receipts less its issues plus the revaluations (a
        // correction counting its change).
        "IIF((SELECT WARTOSC FROM WMAGAZYNIE WHERE KLUCZ = 1) = (SELECT COALESCE(SUM(IIF(PRZYCH_ROZCH = '-', -1, 1) * "
        "(WARTOSC - COALESCE(ORYGWARTOSC, 0))), 0) FROM POZYCJAOBROTU), '', 'batch value; ') || "
        // Each receipt batch: issued what its links took, JEST_ZERO when empty.
        "COALESCE((SELECT LIST(P.KLUCZ) FROM POZYCJAOBROTU P WHERE P.PRZYCH_ROZCH = '+' AND P.PARTIA = P.KLUCZ AND "
        "(CAST(P.ZDJETO_ILOSCI AS NUMERIC(18,4)) <> (SELECT COALESCE(SUM(CAST(L.ILOSC AS NUMERIC(18,4))), 0) FROM "
        "LISTAPRZYCHODOWDLAROZCHODU L WHERE L.PRZYCHOD = P.KLUCZ) OR (COALESCE(P.JEST_ZERO, '') = 'T') <> "
        "(CAST(P.PARTIILOSC AS NUMERIC(18,4)) - CAST(P.ZDJETO_ILOSCI AS NUMERIC(18,4)) <= 0))) || ' receipts; ', '') || "
        // Each issue: its links hold its quantity.
        "COALESCE((SELECT LIST(P.KLUCZ) FROM POZYCJAOBROTU P WHERE P.PRZYCH_ROZCH = '-' AND "
        "CAST(P.ILOSC AS NUMERIC(18,4)) <> (SELECT COALESCE(SUM(CAST(L.ILOSC AS NUMERIC(18,4))), 0) FROM "
        "LISTAPRZYCHODOWDLAROZCHODU L WHERE L.ROZCHOD = P.KLUCZ)) || ' issues; ', '') || "
        // The month and the document sums follow the movements.
        "IIF((SELECT PRZYCHOD - ROZCHOD FROM OBROTYMIESIECZNE WHERE WMAGAZYNIE = 1) = (SELECT ILOSC FROM WMAGAZYNIE "
        "WHERE KLUCZ = 1), '', 'month quantity; ') || "
        "IIF((SELECT WPRZYCHOD - WROZCHOD FROM OBROTYMIESIECZNE WHERE WMAGAZYNIE = 1) = (SELECT WARTOSC FROM "
        "WMAGAZYNIE WHERE KLUCZ = 1), '', 'month value; ') || "
        "IIF((SELECT SUM(PRZYCHOD - ROZCHOD) FROM OBROTYMAGAZYNU) = (SELECT WARTOSC FROM WMAGAZYNIE WHERE KLUCZ = "
        "1), '', 'document sums; ') FROM RDB$DATABASE";

} // namespace qel::test
