-- Creation step of a new main database. Run once, on an empty database, by
-- "odnowca --create"; every later change is an upgrade script B17_xx_yy.sql.

-- The version row: the updater runs every script starting at WERSJA.
CREATE TABLE BAZA (
  RODZAJ      VARCHAR(15) NOT NULL,
  WERSJA      DOUBLE PRECISION,
  ODSWIEZONO  TIMESTAMP,
  PROGRAMY    DOUBLE PRECISION,
  KODOWANIE   VARCHAR(3),
  CONSTRAINT PK_BAZA PRIMARY KEY (RODZAJ)
);

-- Keys of the tables that have no key procedure of their own.
CREATE SEQUENCE GEN_UNIQUE_KEY;

SET TERM ^ ;
CREATE PROCEDURE GET_UNIQUE_KEY_GEN
RETURNS (KLUCZ INTEGER)
AS
BEGIN
  KLUCZ = NEXT VALUE FOR GEN_UNIQUE_KEY;
  SUSPEND;
END^
SET TERM ; ^

-- An empty kind: the main database adds nothing to numbers built from it.
-- Text is stored as UTF-8, so no letter translation is needed ("ISO").
INSERT INTO BAZA (RODZAJ, WERSJA, ODSWIEZONO, PROGRAMY, KODOWANIE)
VALUES ('', 17.00, CURRENT_TIMESTAMP, 17.00, 'ISO');
COMMIT;
