-- The office visit number within a stay is drawn as highest + 1 when the
-- visit is created: the unique key makes the second of two offices saving
-- the same number fail, and the save moves its visit to the next number.
-- Rows without a stay or a number are left out of it.
CREATE UNIQUE INDEX RUCHPRZYCHODNI_POBYT_WIZYTA ON RUCHPRZYCHODNI COMPUTED BY
  (CASE WHEN POBYT > 0 AND WIZYTA > 0 THEN POBYT || '/' || WIZYTA END);
-- The register-book number proposed at the save is the highest of the
-- year and unit plus 1: read from the top of a descending index.
CREATE DESCENDING INDEX RUCHPRZYCHODNI_NUMER_MAX ON RUCHPRZYCHODNI (ROK, ZAKLAD, NUMER);
COMMIT;

-- The NFZ installations (branch and provider code of the eWUŚ sender)
-- belong to the NFZ subsystem, which may bring them too: the table and
-- each column only when missing.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'INSTALACJE_NFZ')) THEN
    EXECUTE STATEMENT 'CREATE TABLE INSTALACJE_NFZ (KLUCZ INTEGER NOT NULL, '
      || 'CONSTRAINT PK_INSTALACJE_NFZ PRIMARY KEY (KLUCZ))';
END^
SET TERM ; ^
COMMIT;

SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE KOLUMNA VARCHAR(31);
  DECLARE TYP VARCHAR(40);
BEGIN
  FOR SELECT K, T FROM (
      SELECT 'ODDZIAL' AS K, 'VARCHAR(2)' AS T FROM RDB$DATABASE
      UNION ALL SELECT 'KOD_SWIADCZ', 'VARCHAR(20)' FROM RDB$DATABASE
      ) INTO :KOLUMNA, :TYP DO
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = 'INSTALACJE_NFZ' AND RDB$FIELD_NAME = :KOLUMNA)) THEN
      EXECUTE STATEMENT 'ALTER TABLE INSTALACJE_NFZ ADD ' || KOLUMNA || ' ' || TYP;
END^
SET TERM ; ^
COMMIT;

EXECUTE PROCEDURE NADAJ_UPRAWNIENIA_PROGRAMOM;

UPDATE BAZA SET WERSJA = 17.19, ODSWIEZONO = CURRENT_TIMESTAMP;
COMMIT;
