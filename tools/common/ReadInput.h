#pragma once
// Reading a tool's input: a file, or standard input for "-".
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

// Replaces out with all bytes of path ("-" = standard input). False when the file cannot be
// opened or reading fails. Bytes: a container of char-sized elements (std::string, byte vectors).
template <class Bytes>
bool readAll(const std::string& path, Bytes& out) {
    if (path == "-") {
        out.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
