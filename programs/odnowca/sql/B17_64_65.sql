-- When the index statistics of the database were last recomputed. The
-- engine computes an index's selectivity only when the index is built; a
-- database filled by its users afterwards keeps the figures of its empty
-- tables. The updater recomputes them at every upgrade run; the programs do
-- it in the background at the first login of a day when PRZELICZONO is older
-- than a day (ROZPOCZETO: when the run under way began, so that the logins
-- of one morning start one run between them).

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'STATYSTYKI_INDEKSOW')) THEN
    EXECUTE STATEMENT 'CREATE TABLE STATYSTYKI_INDEKSOW (
      KLUCZ        INTEGER NOT NULL,
      PRZELICZONO  TIMESTAMP,
      ROZPOCZETO   TIMESTAMP,
      INDEKSY      INTEGER,
      SEKUNDY      DOUBLE PRECISION,
      CONSTRAINT PK_STATYSTYKI_INDEKSOW PRIMARY KEY (KLUCZ))';
END^
SET TERM ; ^
COMMIT;

UPDATE OR INSERT INTO STATYSTYKI_INDEKSOW (KLUCZ) VALUES (1) MATCHING (KLUCZ);
COMMIT;

-- The cross-check of a stay's book number at its save reads the highest
-- number of the year, unit and kind from the top of a descending index,
-- instead of walking all the unit's stays.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'POBYTY_NUMER_MAX')) THEN
    EXECUTE STATEMENT 'CREATE DESCENDING INDEX POBYTY_NUMER_MAX ON POBYTY (ZGL_ROK, ZGL_ZAKLAD, RODZAJ, ZGL_NUMER)';
END^
SET TERM ; ^
COMMIT;

-- The patient look-up by the beginning of a surname reads its first screen
-- from the top of this index, in the list's order (surname, then first
-- name, letter case ignored), however many patients share the beginning.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_PACJENCI_NAZWISKO_IMIE_UPPER')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_PACJENCI_NAZWISKO_IMIE_UPPER ON PACJENCI COMPUTED BY
      (UPPER(COALESCE(NAZWISKO, '''')) || ASCII_CHAR(1) || UPPER(COALESCE(IMIE, '''')))';
END^
SET TERM ; ^
COMMIT;

EXECUTE PROCEDURE NADAJ_UPRAWNIENIA_PROGRAMOM;

UPDATE BAZA SET WERSJA = 17.65, ODSWIEZONO = CURRENT_TIMESTAMP;
COMMIT;
