// The translation unit that makes the programs' precompiled header (cmake/suite.cmake).
