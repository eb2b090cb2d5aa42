"""A mail server on loopback for the mail tests: every message it takes is kept,
exactly as it arrived, in the directory given, as NNNN.eml beside NNNN.rcpt (the
envelope recipients, one a line). Prints its port on the first line."""
import asyncio
import os
import sys

from aiosmtpd.smtp import SMTP


class Keeper:
    def __init__(self, directory):
        self.directory = directory
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.directory, "%04d" % self.count)
        with open(base + ".rcpt", "w") as recipients:
            recipients.write("\n".join(envelope.rcpt_tos) + "\n")
        # Written under another name first, so a reader never sees half a message.
        with open(base + ".part", "wb") as message:
            message.write(envelope.original_content)
        os.rename(base + ".part", base + ".eml")
        return "250 Message accepted"


def main():
    keeper = Keeper(sys.argv[1])
    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(
        loop.create_server(lambda: SMTP(keeper, hostname="localhost"), "127.0.0.1", 0))
    print(server.sockets[0].getsockname()[1], flush=True)
    loop.run_forever()


main()
