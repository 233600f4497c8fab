// bqmw: the quit module. The launcher's Q chains here to leave the kit. The launcher gave
// the terminal back before the chain, so leaving well means ending at once: nothing
// printed, nothing touched, a status that says all is well.
int main() { return 0; }
