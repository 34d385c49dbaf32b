// Payment, coupons and the referral programme.
import { getConfig } from '@quorvanta/util';
import { fetchIt } from '../fetchIt';
import { segment, withQuery } from '../qs';
import type { InvitesResponse, PaymentRequiredResponse } from '../records';
import { withJson } from './request';

/** The payment providers this client supports, in their configured order. */
const providers = () => getConfig().paymentProviders.join(',');

export type PayoutTarget = { bankAccountId: string } | { iban: string; accountHolder: string };

export const paymentEndpoints = {
  paymentRequired: async (botId: string, submitId?: string): Promise<PaymentRequiredResponse> => {
    const answer = await fetchIt<Partial<PaymentRequiredResponse>>(
      withQuery('users/%USER_ID%/payment/inapp', { botId, submitId, providers: providers() }),
    );
    return { ...answer, reasons: answer.reasons ?? [], discounts: answer.discounts ?? [] };
  },

  handlePayment: async (offerId: string, provider: string) => {
    const answer = await fetchIt<{ success?: boolean; [field: string]: unknown }>(
      withQuery('users/%USER_ID%/payment/inapp', { providers: providers() }),
      withJson('POST', { offerId, provider }),
    );
    if (answer?.success !== true) throw new Error('The payment was not accepted');
    return answer;
  },

  getPaymentStatus: (botId: string) =>
    fetchIt<Record<string, unknown>>(
      withQuery(`users/%USER_ID%/bots/${segment(botId)}/payment`, { providers: providers() }),
    ),

  finishPayLater: (orderNumber: string, provider: string) =>
    fetchIt(
      withQuery(`users/%USER_ID%/payments/${segment(orderNumber)}`, { providers: providers() }),
      withJson('POST', { provider }),
    ),

  fetchPaymentData: (submitId: string) => fetchIt<Record<string, unknown>>(withQuery('payment/data', { submitId })),

  acceptCoupon: (couponCode: string) => fetchIt('users/%USER_ID%/coupons/accept', withJson('POST', { couponCode })),

  fetchInvites: async (acknowledge?: boolean): Promise<InvitesResponse> => {
    const answer = await fetchIt<Partial<InvitesResponse>>(
      withQuery('users/%USER_ID%/invites', { acknowledge }, { keepKeys: true }),
    );
    return {
      ...answer,
      invites: answer.invites ?? [],
      previous: { ...answer.previous, invites: answer.previous?.invites ?? [] },
    };
  },

  /** To a stored bank account, or to an IBAN with its holder. */
  payoutInvites: (target: PayoutTarget) =>
    fetchIt<void>(
      'users/%USER_ID%/invites/payouts',
      withJson(
        'POST',
        'iban' in target
          ? { iban: target.iban, accountHolder: target.accountHolder }
          : { bankAccountId: target.bankAccountId },
      ),
    ),

  acceptInvite: (inviteCode: string) => fetchIt('users/%USER_ID%/invites/accept', withJson('POST', { inviteCode })),

  remindInvitedUser: (inviteId: string) =>
    fetchIt(`users/%USER_ID%/invites/push/${segment(inviteId)}`, { method: 'POST' }),
};
