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

EXECUTE PROCEDURE NADAJ_UPRAWNIENIA_PROGRAMOM;

UPDATE BAZA SET WERSJA = 17.64, ODSWIEZONO = CURRENT_TIMESTAMP;
COMMIT;
