// Linked with a core library's archive whole and only the layers below it: that the program links at all
// is the check, so it does nothing when it runs.
int main()
{
    return 0;
}
