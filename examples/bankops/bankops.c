/* A shared library for CallDLL: a program calls its functions with two banks, as
 * CallDLL("bankops.dll", "ReverseBytes", in_bank, out_bank). Each function has the form
 * int f(void *in, int in_size, void *out, int out_size). */

/* Writes the input bytes into the output in reverse order, as many as fit; returns the count. */
int ReverseBytes(void *in, int in_size, void *out, int out_size) {
    const unsigned char *from = in;
    unsigned char *to = out;
    int count = in_size < out_size ? in_size : out_size;
    for (int i = 0; i < count; ++i) to[i] = from[in_size - 1 - i];
    return count;
}

/* The sum of the input bytes; -1 without an input bank. */
int SumBytes(void *in, int in_size, void *out, int out_size) {
    (void)out;
    (void)out_size;
    if (!in) return -1;
    const unsigned char *bytes = in;
    int sum = 0;
    for (int i = 0; i < in_size; ++i) sum += bytes[i];
    return sum;
}
