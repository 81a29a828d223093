-- The patients' portal: their own passwords are kept as salted hashes of the
-- system's password routine, longer than the 20 characters the column held
-- (older values stay as they are); the reconciliation of portal reservations
-- reads the orders by their reservation and visit time.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
              WHERE RF.RDB$RELATION_NAME = 'PACJENCI' AND RF.RDB$FIELD_NAME = 'IHASLO'
                AND F.RDB$CHARACTER_LENGTH < 128)) THEN
    EXECUTE STATEMENT 'ALTER TABLE PACJENCI ALTER COLUMN IHASLO TYPE VARCHAR(128)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'ZLECENIA_WPORTALU')) THEN
    EXECUTE STATEMENT 'CREATE INDEX ZLECENIA_WPORTALU ON ZLECENIA (WPORTALU, NA_KIEDY)';
END^
SET TERM ; ^
COMMIT;

UPDATE BAZA SET WERSJA = 17.93, ODSWIEZONO = CURRENT_TIMESTAMP;
COMMIT;
