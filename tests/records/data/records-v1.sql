create table schema_version (version integer not null);
insert into schema_version (version) values (1);
create table children (id text primary key, name text not null, symbol integer not null);
create table exercises (id text primary key, ended timestamp with time zone not null, child_id text not null references children (id) on delete cascade, activity integer not null, picture text not null, puzzle_size text not null, milliseconds bigint not null, wrong_tries integer not null, help_used integer not null, mirror boolean not null, zoom boolean not null, solved boolean not null);
insert into children (id, name, symbol) values ('c-anna', 'Anna', 3);
insert into children (id, name, symbol) values ('c-bram', 'Bram', 7);
insert into exercises values ('e-1', '2026-11-02T08:15:00.000Z', 'c-anna', 5, 'house', '4x5', 61250, 2, 1, false, true, true);
insert into exercises values ('e-2', '2026-11-02T08:20:30.500Z', 'c-bram', 1, 'cat', '', 30000, 0, 0, true, false, false);
