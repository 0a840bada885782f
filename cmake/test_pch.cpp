// The translation unit that makes the test code's precompiled header (cmake/suite.cmake).
